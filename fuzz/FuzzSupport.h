#pragma once

#include "engine/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace dh::fuzz {

// The fuzzer's bytes as text, and the log kept quiet: every input is meant to be bad,
// and a line per input would drown the fuzzer's own report.
inline std::string_view Text(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogToStderr(false), true);
    (void)quiet;
    return {reinterpret_cast<const char*>(data), size};
}

// For targets whose real input lives in the program rather than in a file: writes it as
// `name` into every corpus folder named on the command line, from LLVMFuzzerInitialize.
inline void WriteSeed(int argc, char** argv, const char* name, std::string_view contents) {
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (argv[i][0] != '-' && std::filesystem::is_directory(argv[i], ec))
            std::ofstream(std::filesystem::path(argv[i]) / name, std::ios::binary)
                .write(contents.data(), static_cast<std::streamsize>(contents.size()));
    }
}

} // namespace dh::fuzz
