#include "app/DesktopModule.h"

#include "app/AutoplayRun.h"
#include "engine/platform/LoadableModule.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace dh {

namespace {

// A new empty folder under the system's temporary folder; none when it cannot be made.
std::optional<std::filesystem::path> FreshDataFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        return std::nullopt;
    std::string pattern = (base / "deckhands-autoplay-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return std::nullopt;
    return std::filesystem::path(pattern);
}

} // namespace

int RunAutoplayWithoutWindow(const Options& options, const std::string& whyNot) {
    // A bot playing on its own must not move the player's progress on: it gets a
    // folder of its own unless one was named.
    Options autoplay = options;
    if (!autoplay.dataDir) {
        autoplay.dataDir = FreshDataFolder();
        if (!autoplay.dataDir) {
            std::fprintf(stderr, "deckhands: no window here (%s), and no folder for the autoplay\n",
                         whyNot.c_str());
            return 1;
        }
    }
    std::fprintf(stderr, "deckhands: no window here (%s); the autoplay plays instead, in %s%s\n",
                 whyNot.c_str(), options.dataDir ? "" : "the fresh data folder ",
                 autoplay.dataDir->string().c_str());
    return RunAutoplay(autoplay);
}

int RunDesktopModule(const Options& options) {
    std::string whyNot;
    void* entry = LoadableModule::Find(DESKTOP_MODULE_FILE, DESKTOP_MODULE_ENTRY, &whyNot);
    if (!entry)
        return RunAutoplayWithoutWindow(options, whyNot);
    return reinterpret_cast<DesktopEntry>(entry)(options);
}

} // namespace dh
