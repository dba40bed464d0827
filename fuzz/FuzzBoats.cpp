// The packaged asset file boats.json.
#include "FuzzSupport.h"

#include "game/board/BoatTemplates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dh::ParseBoats(dh::fuzz::Text(data, size), "boats.json");
    return 0;
}
