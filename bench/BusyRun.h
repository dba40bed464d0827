#pragma once

#include "engine/scene/Scene.h"

#include <filesystem>
#include <memory>

namespace benchmark {
class State;
}

namespace dh {

// A fresh folder of its own under the system's temp folder; the benchmark ends, said on
// stderr, where none can be made (it is emptied between runs: never a shared folder).
std::filesystem::path MakeBenchFolder();

// The game at a chosen moment, in a temp data folder, seeded so that runs repeat.
class BusyRun {
public:
    enum class Moment {
        // The busiest moment of play: the largest boat with every cell open and filled,
        // sixteen of them soldiers (so the island tops its enemies up to fifteen), just
        // after they went ashore.
        PeakRun,
        // The same full board in the merge phase, before start is pressed.
        MergePhase,
        // The peak run six seconds on: deaths, harvests and deliveries, and every one-shot
        // effect of the first blows back in the pool.
        LateFight,
    };
    static constexpr int WIDTH = 540; // the desktop window's size, in pixels
    static constexpr int HEIGHT = 960;
    static constexpr int FRAMES_PER_SCENE = 240;  // stays at its moment this long; then a fresh one
    static constexpr int LATE_FIGHT_FRAMES = 360; // after going ashore, before a late fight is measured

    explicit BusyRun(Moment moment = Moment::PeakRun);
    ~BusyRun();
    BusyRun(const BusyRun&) = delete;
    BusyRun& operator=(const BusyRun&) = delete;

    void Start();
    // Refreshes the run, with the clock stopped, once it has played long enough.
    void KeepBusy(benchmark::State& state);

    std::unique_ptr<Scene> scene;
    int frames = 0;
    int units = 0;           // the player's, on the board or ashore
    int enemies = 0;         // on the island when the run began
    int enemiesMeasured = 0; // on the island when the measured frames begin

private:
    Moment moment;
    std::filesystem::path folder;
};

} // namespace dh
