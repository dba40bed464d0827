#pragma once

#include "engine/scene/Component.h"
#include "game/board/UnitParamsData.h"

#include <string>

namespace dh {

// One character: a worker, a soldier or an enemy. The board creates the player's units,
// sets their level and parameters, and finds them under the pointer by a collider on
// the unit's node (or below it) on UNIT_LAYER, which the unit templates carry.
class Unit : public Component {
public:
    int level = 0;                                  // unit level, >= 0; set by the board
    std::string id;                                 // kind id, "1" to "4" for the player's units
    const UnitParamsData* unitParamsData = nullptr; // catalogue entry of this kind and level
    bool isDead = false;                            // set once, when the unit dies
};

} // namespace dh
