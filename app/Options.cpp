#include "app/Options.h"

#include <charconv>

namespace dh {

namespace {

template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

const char* UsageText() {
    return "usage: deckhands [--headless] [--capture] [--frames N] [--data-dir DIR] [--seed S]\n"
           "                 [--dump-state FILE]\n"
           "  --headless         run without a window, with a fixed step of 1/60 s\n"
           "  --capture          the scene for recording video (needs --data-dir): the saves in\n"
           "                     DIR reset to the second level and boat, a large balance,\n"
           "                     every unlocked buy button, a fully open deck and a button\n"
           "                     that stages enemies\n"
           "  --frames N         frames to run headless (default 600)\n"
           "  --data-dir DIR     folder for saves and preferences\n"
           "  --seed S           seed of the random generator, for repeatable runs\n"
           "  --dump-state FILE  write a JSON snapshot of the game state at exit\n"
           "  --help             print this text\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--capture") {
            o.capture = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            const std::string* v = value();
            if (!v || !ParseNumber(*v, o.frames) || o.frames <= 0)
                return fail("--frames needs a positive whole number");
        } else if (arg == "--data-dir") {
            const std::string* v = value();
            if (!v || v->empty())
                return fail("--data-dir needs a folder");
            o.dataDir = *v;
        } else if (arg == "--seed") {
            const std::string* v = value();
            uint64_t seed = 0;
            if (!v || !ParseNumber(*v, seed))
                return fail("--seed needs a whole number >= 0");
            o.seed = seed;
        } else if (arg == "--dump-state") {
            const std::string* v = value();
            if (!v || v->empty())
                return fail("--dump-state needs a file");
            o.dumpState = *v;
        } else {
            return fail("unknown option: " + arg);
        }
    }
    // Capture mode wipes the saves of its folder: never the player's own by default.
    if (o.capture && !o.dataDir)
        return fail("--capture resets the saves in its data folder: give it one with --data-dir");
    return parsed;
}

} // namespace dh
