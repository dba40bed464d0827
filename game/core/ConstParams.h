#pragma once

#include <string_view>

namespace dh {

// Constants shared by the board, the island and the units.
struct ConstParams {
    // Tag of the colliders of a worker's tool; resources react only to these.
    static constexpr std::string_view TAG_TOOL = "Tool";
    // Sides: below SOLDER_SIDE a player's worker, SOLDER_SIDE a player's soldier, ENEMY_SIDE an enemy.
    static constexpr int ENEMY_SIDE = 3;
    static constexpr int SOLDER_SIDE = 2;
};

} // namespace dh
