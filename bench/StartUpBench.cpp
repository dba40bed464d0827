// A level's start-up as the player waits for it: the game scene loaded from the stored
// progress, the island built and its navigation baked, in a data folder on the disk the
// system's temp folder is on. The start-up's saves are handed to the writer thread, as the
// app does (argument 1), or landed in place before the load returns (0). The spread of the
// wall time over the loads: p50_ms, p95_ms; cpu_p95_ms for this thread's CPU time.

#include "BusyRun.h"
#include "Percentile.h"

#include "engine/random/Random.h"
#include "engine/render/SceneDraw.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/WriteBatch.h"
#include "game/flow/SaveKeys.h"
#include "game/scene/GameScene.h"
#include "game/scene/PackagedIslands.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dh {
namespace {

double ThreadMillis() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The stored level: the first hand-made island (argument 0), or the first random one (1).
void BM_LevelStartUp(benchmark::State& state) {
    const int level = state.range(0) == 1 ? static_cast<int>(PackagedIslands().handMade.size()) : 0;
    std::filesystem::path folder = MakeBenchFolder();
    DataFolder::SetRoot(folder);
    const bool onWriterThread = state.range(1) == 1;
    if (onWriterThread)
        WriteBatch::StartWriter();
    std::vector<double> wall;
    std::vector<double> cpu;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous load's saves land before its folder goes.
        WriteBatch::Drain();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Prefs::Open(folder / "prefs.json");
        Prefs::SetInt(PREF_LEVEL, level);
        Random::Seed(3);
        auto scene = std::make_unique<Scene>();
        SetSceneScreenSize(*scene, {BusyRun::WIDTH, BusyRun::HEIGHT});
        RegisterGameScene(*scene);
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        const double cpuBegin = ThreadMillis();
        scene->Load(std::string(GAME_SCENE));
        cpu.push_back(ThreadMillis() - cpuBegin);
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    WriteBatch::StopWriter();
    state.counters["p50_ms"] = Percentile(wall, 0.50);
    state.counters["p95_ms"] = Percentile(wall, 0.95);
    state.counters["cpu_p95_ms"] = Percentile(cpu, 0.95);
    state.SetLabel(onWriterThread ? "writer thread" : "in place");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_LevelStartUp)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace dh
