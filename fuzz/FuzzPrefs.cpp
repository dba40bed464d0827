// The preference file, read as the game reads it at start-up. In memory where there is a
// memory file system: a damaged file is copied aside, with a flush, on every input.
#include "FuzzSupport.h"

#include "engine/storage/Prefs.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path under =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        std::filesystem::path dir = under / ("deckhands-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = dh::fuzz::Text(data, size);
    const std::filesystem::path file = Folder() / "prefs.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(size));
    dh::Prefs::Open(file);
    return 0;
}
