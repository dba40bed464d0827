/*
 * Holds the steps a run is made of, and RunHeadless strings them together: prepare, load the
 * scene, step it, save the preferences, dump the state and choose the exit code. PrepareRun comes
 * before the scene so that the generator, data folder and preferences are in place when it loads.
 */
#include "app/HeadlessRun.h"

#include "app/TextFile.h"
#include "engine/platform/StopSignals.h"
#include "engine/random/Random.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/WriteBatch.h"
#include "game/scene/CaptureScene.h"
#include "game/scene/GameScene.h"
#include "game/scene/StateDump.h"

#include <cstdio>
#include <string>

namespace dh {

void PrepareRun(const Options& options) {
    if (options.seed)
        Random::Seed(*options.seed);
    else
        Random::SeedFromClock();
    // The root is set first because the preference file's path is built from it.
    DataFolder::SetRoot(ResolveDataFolder(options.dataDir));
    Prefs::Open(DataFolder::Root() / PREFS_FILE);
}

void StartGame(Scene& scene, const Options& options) {
    if (options.capture)
        RegisterCaptureScene(scene);
    else
        RegisterGameScene(scene);
    scene.Load(std::string(GAME_SCENE));
}

bool WriteStateDump(const std::filesystem::path& file) {
    if (!WriteTextFile(file, DumpJson(DumpState()) + '\n')) {
        std::fprintf(stderr, "deckhands: could not write the state to %s\n", file.string().c_str());
        return false;
    }
    return true;
}

void RunFramesUnlessStopped(Scene& scene, int frames) {
    for (int i = 0; i < frames && !StopRequested(); ++i)
        scene.Step(FixedStepRunner::DEFAULT_STEP);
}

// A stop signal outranks the run's own status: Ctrl-C, signal 2, gives 130 even when the dump
// failed.
int StoppedStatus(int status) {
    return StopRequested() ? 128 + StopSignal() : status;
}

int RunHeadless(const Options& options) {
    PrepareRun(options);
    // Declared before the scene, so it is destroyed after it and outlives the scene's own
    // teardown.
    const WriteBatch::Writer writer;
    Scene scene;
    StartGame(scene, options);
    RunFramesUnlessStopped(scene, options.frames);
    Prefs::Save();
    return StoppedStatus(options.dumpState && !WriteStateDump(*options.dumpState) ? 1 : 0);
}

} // namespace dh
