/*
 * Turns the command line into one run mode and returns that mode's result as the exit code.
 * Parsing comes first, so a bad option ends with 2 and a help request with 0 before logging and
 * stop signals are set up.
 */
#include "app/AutoplayRun.h"
#include "app/DesktopModule.h"
#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "app/ScreenshotRun.h"
#include "app/ScriptRun.h"
#include "engine/log/Log.h"
#include "engine/platform/StopSignals.h"

#include <cstdio>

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
    dh::CatchStopSignals();
    // The first mode set wins: autoplay together with headless runs autoplay.
    if (options.autoplay)
        return dh::RunAutoplay(options);
    if (options.script)
        return dh::RunScript(options);
    if (options.screenshot)
        return dh::RunScreenshot(options);
    if (options.headless)
        return dh::RunHeadless(options);
    return dh::RunDesktopModule(options);
}
