#pragma once

#include <cstddef>
#include <string_view>

namespace dh {

// Everything in the game that makes a sound: what a player does or waits for.
enum class GameSound {
    ButtonPress,
    Purchase,
    UnitPickedUp,
    UnitDropped,
    Merge, // rises with the new unit's level
    MergeRefused,
    CellOpened,
    BoatBought,
    BoatArrived,
    TreeChop,
    RockHit,
    PieceBroken,
    LoadDelivered,
    SwordHit,
    Shot,
    UnitDeath,
    EnemyDeath,
    LevelComplete, // a fanfare over the music, which it ducks
    LevelLost,
};
inline constexpr size_t GAME_SOUND_COUNT = static_cast<size_t>(GameSound::LevelLost) + 1;

// The name of its sound in assets/sounds.json.
std::string_view SoundNameOf(GameSound sound);

} // namespace dh
