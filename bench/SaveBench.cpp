#include "engine/random/Random.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/WriteBatch.h"
#include "game/board/BoatTemplates.h"
#include "game/board/MergeManager.h"
#include "game/flow/SaveKeys.h"
#include "game/scene/GameScene.h"
#include "game/scene/StateDump.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace dh {
namespace {

// A board save as the frame sees it: the largest boat, every cell filled, the board and
// the changed balance written in one frame's batch. Argument 1 hands the batch to the
// writer thread, as the desktop app does; 0 lands it in place, flushes and all.
void BM_BoardSaveInAFrame(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "deckhands-bench-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data()) ? pattern : "deckhands-bench-saves";
    DataFolder::SetRoot(folder);
    Prefs::Open(folder / "prefs.json");
    Prefs::SetInt(PREF_BOAT, static_cast<int>(LoadBoats("boats.json").size()) - 1);
    Prefs::SetInt(PREF_UPGRADE, 1000);
    Random::Seed(5);
    auto scene = std::make_unique<Scene>();
    RegisterGameScene(*scene);
    scene->Load(std::string(GAME_SCENE));
    FixedStepRunner(*scene).RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 600);
    MergeManager& board = *MergeManager::Instance();
    for (int i = 0; board.HaveFreeSpace(); ++i)
        board.InstUnit(i % 2 ? "1" : "2", i % 3);
    const bool onWriterThread = state.range(0) == 1;
    if (onWriterThread)
        WriteBatch::StartWriter();
    int money = 0;
    for (auto _ : state) {
        WriteBatch::Scope frame;
        Prefs::SetInt(PREF_MONEY, ++money);
        board.Save();
    }
    WriteBatch::StopWriter();
    state.counters["units"] = static_cast<double>(board.GetUnitsOnGrid().size());
    state.SetLabel(onWriterThread ? "writer thread" : "in place");
    scene.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_BoardSaveInAFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace dh
