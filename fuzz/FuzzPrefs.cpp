// The preference file, read as the game reads it at start-up and written back at exit.
#include "FuzzSupport.h"

#include "engine/storage/Prefs.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("deckhands-fuzz-prefs-" + std::to_string(::getpid()));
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
    dh::Prefs::SetInt("Money", dh::Prefs::GetInt("Money") + 1);
    dh::Prefs::Save();
    return 0;
}
