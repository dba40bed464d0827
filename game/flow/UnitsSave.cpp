/*
 * Converts the board's units to JSON and back. Reading fails at two levels: a fault in the
 * record's own fields discards everything, while a fault in one entry drops that entry alone.
 * Entries are taken in file order, each checked against those already accepted.
 */
#include "game/flow/UnitsSave.h"

#include "engine/log/Log.h"
#include "engine/storage/Json.h"
#include "game/core/JsonFields.h"

#include <algorithm>

namespace dh {

Json UnitsSave::ToJson() const {
    Json json = Json::object();
    json["levelNumber"] = levelNumber;
    Json units = Json::array();
    for (const MergePanelUnit& unit : mergePanelUnits)
        units.push_back(unit.ToJson());
    json["mergePanelUnits"] = std::move(units);
    return json;
}

std::optional<UnitsSave> UnitsSave::FromJson(const Json& json, std::string_view what) {
    UnitsSave save;
    JsonFieldReader reader(json);
    reader.Int("levelNumber", save.levelNumber);
    const Json* units = reader.Array("mergePanelUnits");
    if (!reader.Ok()) {
        LogTagged("save", std::string(what) + ": " + reader.Fault() + "; record ignored");
        return std::nullopt;
    }
    // No array and no fault still makes a valid record, with no units.
    if (!units)
        return save;
    for (size_t i = 0; i < units->size(); ++i) {
        std::string fault;
        std::optional<MergePanelUnit> unit = MergePanelUnit::FromJson((*units)[i], fault);
        // The first accepted entry keeps the cell: of two with gridIndex 4, the second is skipped.
        if (unit && std::any_of(save.mergePanelUnits.begin(), save.mergePanelUnits.end(),
                                [&](const MergePanelUnit& u) { return u.gridIndex == unit->gridIndex; }))
            fault = "cell " + std::to_string(unit->gridIndex) + " is already taken";
        // This test alone guards the dereference below, so MergePanelUnit::FromJson must fill the
        // fault whenever it returns none.
        if (!fault.empty()) {
            LogTagged("save", std::string(what) + ": mergePanelUnits[" + std::to_string(i) + "]: " + fault +
                                  "; entry skipped");
            continue;
        }
        save.mergePanelUnits.push_back(std::move(*unit));
    }
    return save;
}

} // namespace dh
