#include "engine/platform/headless/OffscreenContext.h"
#include "engine/random/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDraw.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "game/board/BoatTemplates.h"
#include "game/board/MergeManager.h"
#include "game/flow/SaveKeys.h"
#include "game/island/Level.h"
#include "game/scene/GameScene.h"
#include "game/scene/StateDump.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace dh {
namespace {

constexpr int W = 540;
constexpr int H = 960;
constexpr int FRAMES_PER_SCENE = 240; // the run stays busy this long; then a fresh one

// The busiest moment of play: the largest boat with every cell open and filled, sixteen
// of them soldiers (so the island tops its enemies up to fifteen), just after start.
class BusyRun {
public:
    BusyRun() {
        std::string pattern = (std::filesystem::temp_directory_path() / "deckhands-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
        DataFolder::SetRoot(folder);
    }
    ~BusyRun() {
        scene.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void Start() {
        scene.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Prefs::Open(folder / "prefs.json");
        int boats = static_cast<int>(LoadBoats("boats.json").size());
        Prefs::SetInt(PREF_BOAT, boats - 1);
        Prefs::SetInt(PREF_UPGRADE, 1000);
        Random::Seed(5);
        scene = std::make_unique<Scene>();
        SetSceneScreenSize(*scene, {W, H});
        RegisterGameScene(*scene);
        scene->Load(std::string(GAME_SCENE));
        FixedStepRunner runner(*scene);
        runner.RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 600);
        MergeManager& board = *MergeManager::Instance();
        for (int i = 0; board.HaveFreeSpace(); ++i)
            board.InstUnit(i < 16 ? (i % 2 ? "3" : "4") : (i % 2 ? "1" : "2"), i % 3);
        units = static_cast<int>(board.GetAllUnits().size());
        if (Level* level = Level::Instance()) {
            level->StartResourceExtraction();
            enemies = static_cast<int>(level->enemyOnLevel.size());
        }
        runner.RunFrames(30);
        frames = 0;
    }

    std::unique_ptr<Scene> scene;
    int frames = 0;
    int units = 0;   // the player's, all gone ashore
    int enemies = 0; // on the island when the run began

private:
    std::filesystem::path folder;
};

// Refreshes the run, with the clock stopped, once it has played long enough.
void KeepBusy(benchmark::State& state, BusyRun& run) {
    if (run.frames < FRAMES_PER_SCENE)
        return;
    state.PauseTiming();
    run.Start();
    state.ResumeTiming();
}

void Report(benchmark::State& state, const BusyRun& run, const DrawList& last) {
    state.counters["units"] = run.units;
    state.counters["enemies"] = run.enemies;
    state.counters["meshes"] = static_cast<double>(last.meshes.size());
    state.counters["particles"] = static_cast<double>(last.particles.size());
    state.counters["overlay"] = static_cast<double>(last.overlay.size());
}

// The CPU side of a frame: the game's step and the draw list built from the scene.
void BM_BusyFrameCpu(benchmark::State& state) {
    BusyRun run;
    run.Start();
    DrawList last;
    for (auto _ : state) {
        KeepBusy(state, run);
        run.scene->Step(FixedStepRunner::DEFAULT_STEP);
        last = BuildSceneDraw(*run.scene);
        benchmark::DoNotOptimize(last.meshes.data());
        ++run.frames;
    }
    Report(state, run, last);
}
BENCHMARK(BM_BusyFrameCpu)->Unit(benchmark::kMillisecond);

// The whole frame offscreen at the desktop window's size, until the driver has drawn it
// (Mesa's llvmpipe without a GPU): wall time is the frame's total, CPU time this thread's.
void BM_BusyFrameTotal(benchmark::State& state) {
    std::unique_ptr<OffscreenContext> gl = OffscreenContext::Create(W, H);
    if (!gl) {
        state.SkipWithError("no offscreen OpenGL ES 3 (EGL surfaceless)");
        return;
    }
    std::unique_ptr<Renderer> renderer = Renderer::Create();
    BusyRun run;
    run.Start();
    DrawList last = BuildSceneDraw(*run.scene, renderer->Font());
    renderer->Render(last, W, H); // uploads and shader compilation out of the loop
    glFinish();
    for (auto _ : state) {
        KeepBusy(state, run);
        run.scene->Step(FixedStepRunner::DEFAULT_STEP);
        last = BuildSceneDraw(*run.scene, renderer->Font());
        renderer->Render(last, W, H);
        glFinish();
        ++run.frames;
    }
    Report(state, run, last);
    state.SetLabel(gl->RendererName());
    run.scene.reset();
    renderer.reset();
}
BENCHMARK(BM_BusyFrameTotal)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace dh
