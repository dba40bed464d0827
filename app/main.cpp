#include "app/Options.h"
#include "app/Runs.h"
#include "engine/log/Log.h"
#include "engine/platform/headless/Screenshot.h"
#include "engine/random/Random.h"
#include "engine/render/SceneDraw.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"
#include "game/scene/GameScene.h"
#include "game/scene/StateDump.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace dh {

namespace {

constexpr const char* PREFS_FILE = "prefs.json";

// The headless run of `options.frames` frames, then `afterFrames` on the scene as it stands.
template <class AfterFrames> int RunFixedStep(const Options& options, AfterFrames afterFrames) {
    OpenSaves(options);
    Scene scene;
    // The layout and the camera follow the picture from the first frame on.
    SetSceneScreenSize(scene, {static_cast<float>(options.width), static_cast<float>(options.height)});
    StartGame(scene);
    FixedStepRunner(scene).RunFrames(options.frames);
    bool ok = afterFrames(scene);
    Prefs::Save();
    if (options.dumpState && !WriteStateDump(*options.dumpState))
        return 1;
    return ok ? 0 : 1;
}

} // namespace

bool WriteStateDump(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << DumpJson(DumpState()) << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "deckhands: could not write the state to %s\n", file.string().c_str());
        return false;
    }
    return true;
}

void OpenSaves(const Options& options) {
    DataFolder::SetRoot(ResolveDataFolder(options.dataDir));
    Prefs::Open(DataFolder::Root() / PREFS_FILE);
}

void StartGame(Scene& scene) {
    RegisterGameScene(scene);
    scene.Load(std::string(GAME_SCENE));
}

int RunHeadless(const Options& options) {
    return RunFixedStep(options, [](Scene&) { return true; });
}

int RunScreenshot(const Options& options) {
    return RunFixedStep(options, [&](Scene& scene) {
        if (SaveSceneScreenshot(scene, options.width, options.height, *options.screenshot))
            return true;
        std::fprintf(stderr, "deckhands: no screenshot written to %s\n",
                     options.screenshot->string().c_str());
        return false;
    });
}

} // namespace dh

int main(int argc, char** argv) {
    dh::ParsedOptions parsed = dh::ParseOptions({argv + 1, argv + argc});
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "deckhands: %s\n%s", parsed.error.c_str(), dh::UsageText());
        return 2;
    }
    const dh::Options& options = parsed.options;
    if (options.help) {
        std::fputs(dh::UsageText(), stdout);
        return 0;
    }
    dh::SetLogToStderr(true);
    if (options.seed)
        dh::Random::Seed(*options.seed);
    else
        dh::Random::SeedFromClock();
    if (options.screenshot)
        return dh::RunScreenshot(options);
    if (options.headless)
        return dh::RunHeadless(options);
    return dh::RunDesktop(options);
}
