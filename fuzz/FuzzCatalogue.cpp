// The packaged asset file catalogue.json.
#include "FuzzSupport.h"

#include "game/board/MergeData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dh::MergeData::Parse(dh::fuzz::Text(data, size), "catalogue.json");
    return 0;
}
