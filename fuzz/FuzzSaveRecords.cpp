// The save records of the data folder: whatever a file holds, each reader gives a record
// or none, and a record it gives is written and read back unchanged.
#include "FuzzSupport.h"

#include "engine/storage/Json.h"
#include "game/flow/LevelSave.h"
#include "game/flow/Tutorials.h"
#include "game/flow/UnitsSave.h"

#include <cstdlib>

namespace {

template <class T> void ReadAndRoundTrip(const dh::Json& json) {
    std::optional<T> record = T::FromJson(json, "fuzz");
    if (!record)
        return;
    std::optional<dh::Json> written = dh::ParseJson(dh::DumpJson(record->ToJson()), "fuzz");
    std::optional<T> back = written ? T::FromJson(*written, "fuzz") : std::nullopt;
    if constexpr (requires { record->allResourcesRead; })
        if (back)
            back->allResourcesRead = record->allResourcesRead;
    if (!back || !(*back == *record))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<dh::Json> json = dh::ParseJson(dh::fuzz::Text(data, size), "fuzz");
    if (!json)
        return 0;
    ReadAndRoundTrip<dh::UnitsSave>(*json);
    ReadAndRoundTrip<dh::LevelSave>(*json);
    ReadAndRoundTrip<dh::Tutorials>(*json);
    return 0;
}
