// Frame times as the player feels them: the spread over many frames (p50, p95, p99 of
// the game's step plus the draw-list build) and the heap allocations each frame makes,
// counted by the replaced operator new of this binary. The spread is of this thread's
// CPU time, which a machine shared with other work does not inflate; p95_wall_us is
// the same on the wall clock.

#include "AllocationCounter.h"
#include "BusyRun.h"
#include "Percentile.h"

#include "engine/render/SceneDraw.h"
#include "engine/scene/FixedStepRunner.h"
#include "game/island/Level.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <vector>

namespace dh {
namespace {

double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void FrameSpread(benchmark::State& state, BusyRun::Moment moment) {
    BusyRun run(moment);
    run.Start();
    std::vector<double> micros;
    std::vector<double> wallMicros;
    micros.reserve(1 << 20);
    wallMicros.reserve(micros.capacity());
    uint64_t stepAllocations = 0;
    uint64_t drawAllocations = 0;
    // Each fresh run grows its working lists and pools first: the second half of every
    // run's frames tells what a frame costs once they have room.
    uint64_t settledAllocations = 0;
    uint64_t settledFrames = 0;
    DrawList list;
    BuildSceneDraw(*run.scene, list); // the list kept from frame to frame, as the window keeps it
    for (auto _ : state) {
        run.KeepBusy(state);
        auto begin = std::chrono::steady_clock::now();
        double cpuBegin = ThreadMicros();
        uint64_t a0 = HeapAllocations();
        run.scene->Step(FixedStepRunner::DEFAULT_STEP);
        uint64_t a1 = HeapAllocations();
        BuildSceneDraw(*run.scene, list);
        uint64_t a2 = HeapAllocations();
        double cpuEnd = ThreadMicros();
        auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(list.meshes.data());
        stepAllocations += a1 - a0;
        drawAllocations += a2 - a1;
        if (run.frames >= BusyRun::FRAMES_PER_SCENE / 2) {
            settledAllocations += a1 - a0;
            ++settledFrames;
        }
        if (micros.size() < micros.capacity()) {
            micros.push_back(cpuEnd - cpuBegin);
            wallMicros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
        }
        ++run.frames;
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["p50_us"] = Percentile(micros, 0.50);
    state.counters["p95_us"] = Percentile(micros, 0.95);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["p95_wall_us"] = Percentile(wallMicros, 0.95);
    state.counters["step_allocs"] = static_cast<double>(stepAllocations) / frames;
    state.counters["draw_allocs"] = static_cast<double>(drawAllocations) / frames;
    state.counters["step_allocs_settled"] =
        settledFrames ? static_cast<double>(settledAllocations) / static_cast<double>(settledFrames) : 0.0;
    state.counters["units"] = run.units;
    state.counters["enemies"] = run.enemies;
    // Enemies left when a run's measured frames began, and at the end of the last run.
    state.counters["enemies_measured"] = run.enemiesMeasured;
    const Level* level = Level::Instance();
    state.counters["enemies_end"] = level ? static_cast<double>(level->enemyOnLevel.size()) : 0.0;
}

// Twenty units ashore against fifteen enemies.
void BM_PeakRunFrame(benchmark::State& state) {
    FrameSpread(state, BusyRun::Moment::PeakRun);
}
BENCHMARK(BM_PeakRunFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Later in the same fight: deaths, harvests and deliveries.
void BM_LateFightFrame(benchmark::State& state) {
    FrameSpread(state, BusyRun::Moment::LateFight);
}
BENCHMARK(BM_LateFightFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The full board waiting in the merge phase.
void BM_MergePhaseFrame(benchmark::State& state) {
    FrameSpread(state, BusyRun::Moment::MergePhase);
}
BENCHMARK(BM_MergePhaseFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
} // namespace dh
