#include "app/Options.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include <cstdio>

namespace {

constexpr const char* SCENE_NAME = "Game";

int RunHeadless(const dh::Options& options) {
    dh::Scene scene;
    scene.RegisterBuilder(SCENE_NAME, [](dh::Scene&) {});
    scene.Load(SCENE_NAME);
    dh::FixedStepRunner(scene).RunFrames(options.frames);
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
