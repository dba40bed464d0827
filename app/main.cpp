#include "app/Options.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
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

namespace {

constexpr const char* PREFS_FILE = "prefs.json";

bool WriteStateDump(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << dh::DumpJson(dh::DumpState()) << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "deckhands: could not write the state to %s\n", file.string().c_str());
        return false;
    }
    return true;
}

int RunHeadless(const dh::Options& options) {
    dh::DataFolder::SetRoot(dh::ResolveDataFolder(options.dataDir));
    dh::Prefs::Open(dh::DataFolder::Root() / PREFS_FILE);
    dh::Scene scene;
    dh::RegisterGameScene(scene);
    scene.Load(std::string(dh::GAME_SCENE));
    dh::FixedStepRunner(scene).RunFrames(options.frames);
    dh::Prefs::Save();
    if (options.dumpState && !WriteStateDump(*options.dumpState))
        return 1;
    return 0;
}

} // namespace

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
    return RunHeadless(options);
}
