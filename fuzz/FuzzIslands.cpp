// The packaged asset file islands.json, against the real resource templates it names.
#include "FuzzSupport.h"

#include "game/scene/IslandTemplates.h"
#include "game/scene/ResourceTemplates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const dh::ResourceTemplates resources = dh::ResourceTemplates::Load("resources.json");
    dh::IslandTemplates::Parse(dh::fuzz::Text(data, size), "islands.json", resources);
    return 0;
}
