#pragma once

#include "game/board/UnitParamsData.h"

#include <string>
#include <vector>

namespace dh {

// The ladder of one unit kind: index = unit level, entry 0 the bought unit, the last
// entry the highest level.
struct Upgrades {
    std::string id;                                // unit kind id, "1" to "4"
    std::vector<UnitParamsData> minersLevelParams; // at least one entry
};

} // namespace dh
