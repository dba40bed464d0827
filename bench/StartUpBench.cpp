// A level's start-up as the player waits for it: the game scene loaded from the stored
// progress, the island built and its navigation baked, in a data folder on the disk the
// system's temp folder is on.

#include "BusyRun.h"

#include "engine/random/Random.h"
#include "engine/render/SceneDraw.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "game/flow/SaveKeys.h"
#include "game/scene/GameScene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace dh {
namespace {

// The stored level: 0 is the first hand-made island, 5 the first random one.
void BM_LevelStartUp(benchmark::State& state) {
    std::filesystem::path folder = MakeBenchFolder();
    DataFolder::SetRoot(folder);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Prefs::Open(folder / "prefs.json");
        Prefs::SetInt(PREF_LEVEL, static_cast<int>(state.range(0)));
        Random::Seed(3);
        auto scene = std::make_unique<Scene>();
        SetSceneScreenSize(*scene, {BusyRun::WIDTH, BusyRun::HEIGHT});
        RegisterGameScene(*scene);
        state.ResumeTiming();
        scene->Load(std::string(GAME_SCENE));
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_LevelStartUp)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace dh
