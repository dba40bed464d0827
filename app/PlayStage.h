#pragma once

#include <optional>
#include <string_view>

namespace dh {

// Where the play of the current level stands, as a player sees it.
enum class PlayStage {
    Loading,  // no island yet, or the boat still sailing in: nothing takes input
    Merge,    // the merge window is open: the board and its buttons take input
    Run,      // the units are ashore
    Complete, // the island is cleared; the level-complete window is up
    Lost,     // every unit of the run died and nothing can be bought; the restart window is up
};

// Read from the active scene's island and screen.
PlayStage CurrentPlayStage();

// "merge", "run", "complete" and "lost"; none for any other word (Loading has no name
// to wait for).
std::optional<PlayStage> PlayStageNamed(std::string_view name);
std::string_view NameOf(PlayStage stage);

} // namespace dh
