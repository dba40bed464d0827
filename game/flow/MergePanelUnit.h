#pragma once

#include "engine/storage/JsonFwd.h"

#include <optional>
#include <string>

namespace dh {

// One unit on the board, as saved in "UnitsSave".
struct MergePanelUnit {
    int gridIndex = 0; // index of the cell in the current boat's cell list, >= 0
    std::string id;    // unit kind id, not empty
    int unitLevel = 0; // unit level, >= 0

    bool operator==(const MergePanelUnit&) const = default;

    Json ToJson() const;
    // None, with the reason in `fault`, for a wrong type, a negative index or level, or no id.
    static std::optional<MergePanelUnit> FromJson(const Json& object, std::string& fault);
};

} // namespace dh
