/*
 * Turns one JSON object into a parameter set, chaining the reads on one reader and testing it once
 * at the end, so a partly read set is never returned.
 */
#include "game/board/UnitParamsData.h"

#include "engine/storage/Json.h"
#include "game/core/JsonFields.h"

namespace dh {

std::optional<UnitParamsData> UnitParamsData::FromJson(const Json& object, std::string& fault) {
    UnitParamsData params;
    JsonFieldReader reader(object);
    reader.Float("velocityRun", params.velocityRun, 0.0f)
        .Float("timeMining", params.timeMining, 0.0f)
        .Int("sizeBackpack", params.sizeBackpack, 0)
        .Int("countExtraction", params.countExtraction, 1)
        .StringList("targetResurses", params.targetResurses)
        .Int("price", params.price, 0)
        .Int("maxHealth", params.maxHealth, 1);
    // On success `fault` is left as the caller passed it.
    if (!reader.Ok()) {
        fault = reader.Fault();
        return std::nullopt;
    }
    return params;
}

} // namespace dh
