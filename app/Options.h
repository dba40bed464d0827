#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dh {

// What the command line asks of one run of the program.
struct Options {
    bool headless = false;
    bool capture = false;                           // the scene prepared for recording video
    int frames = 600;                               // frames to run headless, > 0
    std::optional<std::filesystem::path> dataDir;   // where saves go; the user's data folder when absent
    std::optional<uint64_t> seed;                   // fixed seed for repeatable runs; the clock when absent
    std::optional<std::filesystem::path> dumpState; // JSON snapshot of the game written at exit
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error; // empty when the line was understood
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

} // namespace dh
