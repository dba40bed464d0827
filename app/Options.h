#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dh {

// What the command line asks of one run of the program.
struct Options {
    static constexpr int MIN_SIZE = 16;   // pixels a side; below it nothing is readable
    static constexpr int MAX_SIZE = 4096; // pixels a side; what every GL driver can draw into

    bool headless = false;
    bool capture = false;                           // the scene prepared for recording video
    int frames = 600;                               // frames to run headless, > 0
    std::optional<std::filesystem::path> dataDir;   // where saves go; the user's data folder when absent
    std::optional<uint64_t> seed;                   // fixed seed for repeatable runs; the clock when absent
    std::optional<std::filesystem::path> dumpState; // JSON snapshot of the game written at exit
    std::optional<std::filesystem::path>
        screenshot;   // PNG of the frame after `frames` frames, drawn offscreen
    int width = 540;  // pixels of a screenshot, points of the window; MIN_SIZE to MAX_SIZE
    int height = 960; // likewise
    std::optional<std::filesystem::path> script; // a scripted session to play headless (docs/script.md)
    bool autoplay = false;                       // the bot plays headless through `levels` completed levels
    int levels = 5;                              // levels the autoplay completes, > 0
    std::optional<std::filesystem::path> report; // the autoplay's table of levels, one per line
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error; // empty when the line was understood
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

} // namespace dh
