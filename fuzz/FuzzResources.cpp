// The packaged asset file resources.json.
#include "FuzzSupport.h"

#include "game/scene/ResourceTemplates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dh::ResourceTemplates::Parse(dh::fuzz::Text(data, size), "resources.json");
    return 0;
}
