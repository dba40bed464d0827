// The packaged asset files of buybuttons/.
#include "FuzzSupport.h"

#include "game/ui/BuyButtonData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dh::BuyButtonData::Parse(dh::fuzz::Text(data, size), "buybuttons/active.json");
    return 0;
}
