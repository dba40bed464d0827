/*
 * Builds the game scene at a chosen moment in a temp folder of its own, and rebuilds it when it
 * has been played long enough. Start empties the folder, writes the preferences, loads the scene,
 * fills the board once merging opens and then plays on to the moment wanted. The constructor makes
 * no scene, so Start must come before any stepping; the caller counts frames, and KeepBusy reads
 * that count.
 */
#include "BusyRun.h"

#include "engine/random/Random.h"
#include "engine/render/SceneDraw.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"
#include "game/board/BoatTemplates.h"
#include "game/board/MergeManager.h"
#include "game/flow/SaveKeys.h"
#include "game/island/Level.h"
#include "game/scene/GameScene.h"
#include "game/scene/StateDump.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace dh {

std::filesystem::path MakeBenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "deckhands-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in place, so afterwards the string
    // holds the real path.
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "deckhands_bench: no temp folder (%s)\n", std::strerror(errno));
        std::exit(1);
    }
    return pattern;
}

BusyRun::BusyRun(Moment m) : moment(m), folder(MakeBenchFolder()) {
    DataFolder::SetRoot(folder);
}

BusyRun::~BusyRun() {
    // The scene goes before its folder. The error_code overload keeps a failed removal from
    // throwing out of the destructor.
    scene.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void BusyRun::Start() {
    scene.reset();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Prefs::Open(folder / "prefs.json");
    int boats = static_cast<int>(LoadBoats("boats.json").size());
    Prefs::SetInt(PREF_BOAT, boats - 1);
    Prefs::SetInt(PREF_UPGRADE, 1000);
    Random::Seed(5);
    scene = std::make_unique<Scene>();
    SetSceneScreenSize(*scene, {WIDTH, HEIGHT});
    RegisterGameScene(*scene);
    scene->Load(std::string(GAME_SCENE));
    FixedStepRunner runner(*scene);
    runner.RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 600);
    MergeManager& board = *MergeManager::Instance();
    // The first sixteen units alternate "4" and "3", the rest "2" and "1", while the last argument
    // cycles through 0, 1 and 2: i = 16 places "2" with 1.
    for (int i = 0; board.HaveFreeSpace(); ++i)
        board.InstUnit(i < 16 ? (i % 2 ? "3" : "4") : (i % 2 ? "1" : "2"), i % 3);
    units = static_cast<int>(board.GetAllUnits().size());
    Level* level = Level::Instance();
    if (moment != Moment::MergePhase && level)
        level->StartResourceExtraction();
    enemies = level ? static_cast<int>(level->enemyOnLevel.size()) : 0;
    runner.RunFrames(moment == Moment::LateFight ? LATE_FIGHT_FRAMES : 30);
    enemiesMeasured = level ? static_cast<int>(level->enemyOnLevel.size()) : 0;
    // The first draw of a loaded scene lists its mesh renderers, canvases and the rest
    // once; what is measured is the frames after it.
    BuildSceneDraw(*scene);
    frames = 0;
}

void BusyRun::KeepBusy(benchmark::State& state) {
    if (frames < FRAMES_PER_SCENE)
        return;
    state.PauseTiming();
    Start();
    state.ResumeTiming();
}

} // namespace dh
