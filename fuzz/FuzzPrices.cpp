// The packaged asset file prices.json.
#include "FuzzSupport.h"

#include "game/board/ResurceData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dh::ResurceData::Parse(dh::fuzz::Text(data, size), "prices.json");
    return 0;
}
