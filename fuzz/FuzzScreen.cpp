// The packaged asset file screen.json.
#include "FuzzSupport.h"

#include "game/scene/ScreenConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dh::ScreenConfig::Parse(dh::fuzz::Text(data, size), "screen.json");
    return 0;
}
