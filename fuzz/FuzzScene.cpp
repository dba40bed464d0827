// The packaged asset file scene.json.
#include "FuzzSupport.h"

#include "game/scene/SceneConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dh::SceneConfig::Parse(dh::fuzz::Text(data, size), "scene.json");
    return 0;
}
