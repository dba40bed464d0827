#include "app/AutoplayRun.h"
#include "app/Options.h"
#include "app/WebRun.h"
#include "engine/log/Log.h"
#include "engine/storage/Resources.h"

#include <cstdio>

// In the page there is no command line: the game plays. Under node the same program
// takes the command line, for the autoplay, which must print what the native build
// prints.
int main(int argc, char** argv) {
    dh::ParsedOptions parsed = dh::ParseOptions({argv + 1, argv + argc});
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "deckhands: %s\n%s", parsed.error.c_str(), dh::UsageText());
        return 2;
    }
    const dh::Options& options = parsed.options;
    dh::SetLogToStderr(true);
    // Where the build packs the assets into the program's file system.
    dh::SetResourceRoot("/assets");
    if (options.autoplay)
        return dh::RunAutoplay(options);
    if (argc > 1) {
        std::fprintf(stderr, "deckhands: the web build plays in a page, or runs --autoplay under node\n");
        return 2;
    }
    return dh::RunWeb(options);
}
