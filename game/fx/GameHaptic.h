#pragma once

namespace dh {

// What the player feels in the hand: a short tick when a unit or a part of the boat is
// bought or two units merge, a longer pulse when a level is complete.
enum class GameHaptic {
    Purchase,
    Merge,
    LevelComplete,
};

} // namespace dh
