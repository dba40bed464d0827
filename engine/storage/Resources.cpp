/*
 * Loads text files from the assets folder by checked relative name. The root is worked out again
 * on each load, so a new override applies from the next call.
 */
#include "engine/storage/Resources.h"

#include "engine/log/Log.h"
#include "engine/storage/FileIo.h"

#include <system_error>

namespace dh {

namespace {

std::filesystem::path& RootOverride() {
    static std::filesystem::path root;
    return root;
}

bool ValidName(std::string_view name) {
    // The explicit length 2 keeps the NUL in the set of refused characters; without it the literal
    // would end at the backslash.
    if (name.empty() || name.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
        return false;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = name.find('/', start);
        std::string_view part = name.substr(start, end == std::string_view::npos ? end : end - start);
        // An empty part catches a leading, trailing or doubled slash: "a//b" splits into "a" and
        // "", and is refused.
        if (part.empty() || part.front() == '.')
            return false;
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

std::filesystem::path ResourceRoot() {
    if (!RootOverride().empty())
        return RootOverride();
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Where the link cannot be read, or no assets folder lies beside the executable, the path
    // fixed at build time is used.
    if (!ec) {
        std::filesystem::path besideExe = exe.parent_path() / "assets";
        if (std::filesystem::is_directory(besideExe, ec))
            return besideExe;
    }
    return DECKHANDS_SOURCE_ASSETS;
}

} // namespace

std::optional<std::string> LoadTextResource(std::string_view name) {
    if (!ValidName(name)) {
        LogTagged("storage", "resources: refused name \"" + PrintableName(name) + "\"");
        return std::nullopt;
    }
    std::filesystem::path path = ResourceRoot() / std::string(name);
    std::optional<std::string> text = ReadWholeFile(path);
    std::error_code ec;
    if (!text && !std::filesystem::exists(path, ec))
        LogTagged("storage", path.string() + ": no such resource");
    return text;
}

void SetResourceRoot(const std::filesystem::path& dir) {
    RootOverride() = dir;
}

} // namespace dh
