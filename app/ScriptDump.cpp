/*
 * Places a script's output files inside the script's folder and writes the state dump there.
 * PathInside resolves links and compares the real folders, and WriteDumpInside opens the path it
 * returns. Folders are not created, so a dump into a missing one fails.
 */
#include "app/ScriptDump.h"

#include "engine/storage/FileIo.h"
#include "engine/storage/Json.h"
#include "game/scene/StateDump.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace dh {

std::optional<std::filesystem::path> PathInside(const std::filesystem::path& folder, const std::string& name,
                                                std::string& error) {
    const std::filesystem::path base = folder.empty() ? std::filesystem::path(".") : folder;
    const std::filesystem::path target = base / name;
    std::error_code ec;
    const std::filesystem::path realBase = std::filesystem::weakly_canonical(base, ec);
    const std::filesystem::path realParent = std::filesystem::weakly_canonical(target.parent_path(), ec);
    // For the folder /s/run, a parent of /s/run/out gives "out", while /s gives "..", which is
    // refused.
    const std::filesystem::path inside = realParent.lexically_relative(realBase);
    if (ec || inside.empty() || *inside.begin() == "..") {
        error = name + " would land outside the script's folder";
        return std::nullopt;
    }
    const std::filesystem::path file = realParent / target.filename();
    if (std::filesystem::is_symlink(file, ec)) {
        error = name + " is a link, which is not followed";
        return std::nullopt;
    }
    return file;
}

std::string WriteDumpInside(const std::filesystem::path& folder, const std::string& name) {
    std::string error;
    const std::optional<std::filesystem::path> file = PathInside(folder, name, error);
    if (!file)
        return error;
    // Without following a link put there since, and non-blocking, so that a named pipe in
    // its place cannot stall the run.
    int fd = ::open(file->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return "could not write " + name + ": " + std::strerror(errno);
    struct stat st {};
    // A named pipe that has a reader does open with O_NONBLOCK, so the type is checked on the
    // descriptor itself before anything is written.
    bool written = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && WriteAll(fd, DumpJson(DumpState()) + "\n");
    // The close stands first in the test, so the descriptor is released even after a failed write.
    written = ::close(fd) == 0 && written;
    return written ? std::string() : "could not write " + name;
}

} // namespace dh
