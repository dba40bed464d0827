// The packaged asset file units.json.
#include "FuzzSupport.h"

#include "game/scene/UnitKinds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dh::UnitKinds::Parse(dh::fuzz::Text(data, size), "units.json");
    return 0;
}
