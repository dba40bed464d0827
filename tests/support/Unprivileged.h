#pragma once

#include <filesystem>
#include <grp.h>
#include <system_error>
#include <unistd.h>

namespace dh::test {

// For the child process of a death test: drops root's right to read any file, so that a
// file without read permission is as unreadable here as it is for a player. `folder`
// (and all in it) is handed to the unprivileged user first, keeping its modes. False when
// that cannot be done. Without root there is nothing to drop.
inline bool DropRoot(const std::filesystem::path& folder) {
    if (::geteuid() != 0)
        return true;
    constexpr uid_t NOBODY = 65534;
    std::error_code ec;
    if (::chown(folder.c_str(), NOBODY, NOBODY) != 0)
        return false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
        if (::lchown(entry.path().c_str(), NOBODY, NOBODY) != 0)
            return false;
    return !ec && ::setgroups(0, nullptr) == 0 && ::setgid(NOBODY) == 0 && ::setuid(NOBODY) == 0;
}

} // namespace dh::test
