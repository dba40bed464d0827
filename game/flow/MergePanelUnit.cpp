/*
 * Converts one board unit to JSON and back under the same three keys. An absent gridIndex or
 * unitLevel reads as 0, but a missing id rejects the unit.
 */
#include "game/flow/MergePanelUnit.h"

#include "engine/storage/Json.h"
#include "game/core/JsonFields.h"

namespace dh {

Json MergePanelUnit::ToJson() const {
    Json json = Json::object();
    json["gridIndex"] = gridIndex;
    json["id"] = id;
    json["unitLevel"] = unitLevel;
    return json;
}

std::optional<MergePanelUnit> MergePanelUnit::FromJson(const Json& object, std::string& fault) {
    MergePanelUnit unit;
    JsonFieldReader reader(object);
    reader.Int("gridIndex", unit.gridIndex, 0)
        .RequiredString("id", unit.id)
        .Int("unitLevel", unit.unitLevel, 0);
    // The caller's fault text is touched only on failure.
    if (!reader.Ok()) {
        fault = reader.Fault();
        return std::nullopt;
    }
    return unit;
}

} // namespace dh
