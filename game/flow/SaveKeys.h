#pragma once

#include <string_view>

namespace dh {

// Preference keys, all integers; an absent key reads 0.
// The balance.
inline constexpr std::string_view PREF_MONEY = "Money";
// Levels finished so far, which is also the index of the current level.
inline constexpr std::string_view PREF_LEVEL = "Level";
// The random island template of the last finished random level.
inline constexpr std::string_view PREF_PREVIOUS_LEVEL = "PreviousLevel";
// Boat level, 0 for the first boat.
inline constexpr std::string_view PREF_BOAT = "boat";
// Usable cells reached by boat upgrades.
inline constexpr std::string_view PREF_UPGRADE = "Upgrade";
// 1 once the miner's buy button has been shown.
inline constexpr std::string_view PREF_SHOW_MINER_BUTTON = "ShowMinerButton";
// The tutorial step reached.
inline constexpr std::string_view PREF_TUT_STEP = "tutStep";

// Record names for ReadWriteJson; each is the file <name>.json in the data folder.
inline constexpr std::string_view SAVE_UNITS = "UnitsSave";          // UnitsSave: the board
inline constexpr std::string_view SAVE_LEVEL = "level";              // LevelSave: a hand-made island
inline constexpr std::string_view SAVE_RANDOM_LEVEL = "randomLevel"; // LevelSave: a random island

} // namespace dh
