#pragma once

#include "engine/storage/JsonFwd.h"
#include "game/flow/MergePanelUnit.h"

#include <optional>
#include <string_view>
#include <vector>

namespace dh {

// The units on the board: the record of the file "UnitsSave".
struct UnitsSave {
    int levelNumber = 0;                         // 0 from the board, 1 from capture mode; nothing reads it
    std::vector<MergePanelUnit> mergePanelUnits; // one per occupied cell, in grid-index order

    bool operator==(const UnitsSave&) const = default;

    Json ToJson() const;
    // None (logged) when the record itself is damaged. A damaged entry, or one naming a
    // cell that an earlier entry already holds, is skipped (logged) and the rest is kept.
    // Whether a kind, level or cell exists is the board's to check when it restores.
    static std::optional<UnitsSave> FromJson(const Json& json, std::string_view what);
};

} // namespace dh
