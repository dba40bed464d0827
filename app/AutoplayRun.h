#pragma once

#include "app/Options.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dh {

class Scene;

// One completed level of an autoplay.
struct AutoplayLevel {
    int level = 0;                        // the stored level number it was played under, >= 0
    std::string island;                   // "hand-made <name>" or "random <template>/<model>"
    int runs = 0;                         // runs it took, restarts included, >= 1
    int losses = 0;                       // runs that lost the level
    int startBalance = 0;                 // money when the level's first merge phase opened
    int dearestPurchase = 0;              // then: the price of the dearest thing still to buy
    int balance = 0;                      // money after the end-of-level sale
    int boat = 0;                         // boat level when the level was cleared
    std::map<std::string, int> bought;    // units bought during the level, by kind ("1" to "4")
    std::map<std::string, int> topLevels; // the highest unit level sent ashore, by kind
    std::set<std::string> resources;      // the island's resource templates
    std::set<std::string> enemies;        // the enemy kinds met on the island
    double gameSeconds = 0.0;             // game time from the level's first frame to its completion
    double wallSeconds = 0.0;             // real time for the same
};

// What an autoplay did, and why it stopped early if it did.
struct AutoplayReport {
    std::vector<AutoplayLevel> levels; // in the order they were completed
    int runs = 0;                      // every run played, those of an unfinished level too
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    std::string failure; // empty when every level asked for was completed
};

// Receives the autoplay's lines one at a time, each without its end of line.
using AutoplayLines = std::function<void(const std::string& line)>;

// Plays the game loaded in `scene` from wherever its stored progress stands until
// `levels` levels are completed, headless with a fixed step and no pacing, through the
// pointer only (AutoPlayer). Writes one line per run and per completed level, and a
// summary, to `out`. Stops early, with the reason in the report, after
// MAX_RUNS_WITHOUT_PROGRESS runs that leave the island no emptier than it has been, or
// when the game stops answering (a level that does not open, a run that does not end, a
// merge phase with nothing to press).
AutoplayReport PlayAutoplay(Scene& scene, int levels, const AutoplayLines& out);

inline constexpr int MAX_RUNS_WITHOUT_PROGRESS = 10;

// `deckhands --autoplay`: PrepareRun, the real scene and PlayAutoplay on stdout, the
// game's own diagnostic lines left out except tagged warnings (on stderr). Returns 0 when
// the levels were completed, 1 with the reason on stderr otherwise.
int RunAutoplay(const Options& options);

} // namespace dh
