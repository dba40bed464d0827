/*
 * Reads the command line into Options in two passes of checks. ParseOptions walks the arguments
 * once, each option taking its value from the argument after it, and stops at the first one it
 * cannot read. Only when all are read does it refuse combinations that do not go together. Nothing
 * is printed or run here: the caller gets either an empty error or a message to show.
 */
#include "app/Options.h"

#include <charconv>

namespace dh {

namespace {

// Accepts the text only when the number uses all of it: "12" passes, while "12x", " 12", "+12" and
// the empty text fail, as does a value too large for T. After "12x" `out` already holds 12, so
// callers must not use it on failure.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "WxH", both sides whole numbers in the allowed range.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "540x960" gives "540" and "960". A second x lands in the height's
    // text, as in "540x960x2", and makes that parse fail, and so does a missing side.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h))
        return false;
    auto fits = [](int side) { return side >= Options::MIN_SIZE && side <= Options::MAX_SIZE; };
    if (!fits(w) || !fits(h))
        return false;
    // Written only once both sides have passed, so a refused size leaves the caller's values as
    // they were.
    width = w;
    height = h;
    return true;
}

} // namespace

const char* UsageText() {
    // The defaults are typed out in this text: when those in Options change, change them here too.
    return "usage: deckhands [--headless] [--screenshot FILE.png] [--frames N] [--size WxH]\n"
           "                 [--script FILE] [--autoplay] [--levels N] [--report FILE]\n"
           "                 [--capture] [--data-dir DIR] [--seed S] [--dump-state FILE]\n"
           "  (no option)        play in a window; without a display, watch the autoplay\n"
           "  --headless         run without a window, with a fixed step of 1/60 s\n"
           "  --screenshot FILE  run headless, then draw the next frame offscreen into a PNG file\n"
           "  --capture          the scene for recording video (needs --data-dir): the saves in\n"
           "                     DIR reset to the second level and boat, a large balance,\n"
           "                     every unlocked buy button, a fully open deck and a button\n"
           "                     that stages enemies\n"
           "  --frames N         frames to run headless or before the screenshot (default 600)\n"
           "  --script FILE      play the scripted session in FILE headless (docs/script.md)\n"
           "  --autoplay         let the bot play headless from the stored progress\n"
           "  --levels N         levels the autoplay completes (default 5)\n"
           "  --report FILE      the autoplay's table of levels: runs, balance, boat, what is new\n"
           "  --size WxH         screenshot pixels or window size (default 540x960)\n"
           "  --data-dir DIR     folder for saves and preferences\n"
           "  --seed S           seed of the random generator, for repeatable runs\n"
           "  --dump-state FILE  write a JSON snapshot of the game state at exit\n"
           "  --help             print this text\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    // The result carries the options read before the failure along with the message, so look at
    // the error before using them.
    auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    // Starts at index 0: the program's own name must not be among the arguments, or it would be
    // refused as an unknown option. When an option is repeated, the last value stands.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Steps i onto the value so that the loop does not read it as an option. The next argument
        // is taken whatever it looks like: after "--data-dir", "--seed" is the folder's name. With
        // nothing left it returns null and i stays put.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--capture") {
            o.capture = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only a flag: parsing goes on, and a bad option elsewhere on the line still gives an
            // error.
            o.help = true;
        } else if (arg == "--frames") {
            const std::string* v = value();
            // The parse accepts a minus sign, so 0 and negative numbers are turned away by the
            // last test.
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
            // The type is unsigned, for which from_chars takes no minus sign: "-1" fails here
            // instead of wrapping round to a huge seed.
            if (!v || !ParseNumber(*v, seed))
                return fail("--seed needs a whole number >= 0");
            o.seed = seed;
        } else if (arg == "--report") {
            const std::string* v = value();
            if (!v || v->empty())
                return fail("--report needs a file");
            o.report = *v;
        } else if (arg == "--dump-state") {
            const std::string* v = value();
            if (!v || v->empty())
                return fail("--dump-state needs a file");
            o.dumpState = *v;
        } else if (arg == "--screenshot") {
            const std::string* v = value();
            if (!v || v->empty())
                return fail("--screenshot needs a file");
            o.screenshot = *v;
        } else if (arg == "--script") {
            const std::string* v = value();
            if (!v || v->empty())
                return fail("--script needs a file");
            o.script = *v;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--levels") {
            const std::string* v = value();
            if (!v || !ParseNumber(*v, o.levels) || o.levels <= 0)
                return fail("--levels needs a positive whole number");
        } else if (arg == "--size") {
            const std::string* v = value();
            if (!v || !ParseSize(*v, o.width, o.height))
                return fail("--size needs WxH, each side from " + std::to_string(Options::MIN_SIZE) + " to " +
                            std::to_string(Options::MAX_SIZE));
        } else {
            return fail("unknown option: " + arg);
        }
    }
    // Combinations are checked after the loop so that the order of options does not matter:
    // "--report" may stand before "--autoplay".
    if (o.report && !o.autoplay)
        return fail("--report is the autoplay's; add --autoplay");
    if (o.script && o.autoplay)
        return fail("--script and --autoplay each play the game; choose one");
    if (o.screenshot && (o.script || o.autoplay))
        return fail("--screenshot cannot be taken during a script or the autoplay");
    // Capture mode wipes the saves of its folder: never the player's own by default.
    if (o.capture && !o.dataDir)
        return fail("--capture resets the saves in its data folder: give it one with --data-dir");
    return parsed;
}

} // namespace dh
