/*
 * Looks up a sound's name by its enumerator's value.
 */
#include "game/fx/GameSound.h"

#include <array>

namespace dh {

std::string_view SoundNameOf(GameSound sound) {
    // Must keep the order of GameSound; a name left out shifts later ones and leaves the last
    // empty.
    static constexpr std::array<std::string_view, GAME_SOUND_COUNT> NAMES{
        "button",       "purchase",   "pickUp",        "drop",        "merge",
        "mergeRefused", "cellOpened", "boatBought",    "boatArrived", "chop",
        "rockHit",      "pieceBreak", "coins",         "swordHit",    "shot",
        "unitDeath",    "enemyDeath", "levelComplete", "levelLost"};
    return NAMES[static_cast<size_t>(sound)];
}

} // namespace dh
