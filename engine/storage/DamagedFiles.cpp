/*
 * Guards stored files against being overwritten when their contents could not be read or kept. A
 * process-wide set holds the paths marked unreadable: KeepDamagedAside adds one when it fails to
 * save a copy, and MayReplace checks the set as well as the file's present state. Paths are
 * compared as given, so callers must spell a file the same way each time.
 */
#include "engine/storage/DamagedFiles.h"

#include "engine/log/Log.h"
#include "engine/storage/FileIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace dh {

namespace {

std::set<std::filesystem::path>& Unreadable() {
    static std::set<std::filesystem::path> files;
    return files;
}

void Log(const std::filesystem::path& file, const std::string& text) {
    LogTagged("storage", file.string() + ": " + text);
}

// Makes room for a new latest copy: each kept copy moves one step older, and the oldest
// is dropped by being renamed over.
void AgeCopies(const std::filesystem::path& file) {
    // Goes from the oldest down, or a copy would be overwritten before it had moved: .damaged.1
    // becomes .damaged.2, then .damaged becomes .damaged.1. A gap in the row is no error.
    for (int age = KEPT_DAMAGED_COPIES - 1; age > 0; --age) {
        std::filesystem::path younger = DamagedCopyName(file, age - 1);
        if (::rename(younger.c_str(), DamagedCopyName(file, age).c_str()) != 0 && errno != ENOENT)
            Log(younger, "cannot keep as an older copy: " + std::string(std::strerror(errno)));
    }
}

bool ReadableNow(const std::filesystem::path& file) {
    // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A file that does not exist has nothing to lose.
    if (fd < 0)
        return errno == ENOENT;
    struct stat st {};
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

} // namespace

std::filesystem::path DamagedCopyName(const std::filesystem::path& file, int age) {
    std::filesystem::path name = file;
    name += ".damaged";
    // Appended in two steps: GCC 12 warns (-Wrestrict) on a literal plus a temporary string.
    if (age > 0) {
        name += ".";
        name += std::to_string(age);
    }
    return name;
}

void KeepDamagedAside(const std::filesystem::path& file, const FileRead& read) {
    const std::filesystem::path latest = DamagedCopyName(file, 0);
    if (read.state == FileState::TooLarge) {
        AgeCopies(file);
        if (::rename(file.c_str(), latest.c_str()) == 0)
            return Log(file, "damaged; moved aside to " + latest.filename().string());
        // Taken at once, since later calls may change errno.
        const std::string reason = std::strerror(errno);
        NoteUnreadable(file, true);
        return Log(file, "damaged, and cannot be moved aside (" + reason +
                             "); it is left as it is and not replaced");
    }
    if (read.state != FileState::Read)
        return;
    // Compared before ageing; otherwise reading the same damaged file repeatedly would push out
    // the older, different copies.
    FileRead kept = ReadFile(latest);
    if (kept.state == FileState::Read && kept.text == read.text)
        return Log(file, "damaged; a copy is already kept as " + latest.filename().string());
    // Must come before the write, which takes the name of the latest copy.
    AgeCopies(file);
    if (WriteFileAtomic(latest, read.text))
        return Log(file, "damaged; a copy is kept as " + latest.filename().string() +
                             " before a fresh one replaces it");
    NoteUnreadable(file, true);
    Log(file, "damaged, and no copy can be kept; it is left as it is and not replaced");
}

void NoteUnreadable(const std::filesystem::path& file, bool unreadable) {
    if (unreadable)
        Unreadable().insert(file);
    else
        Unreadable().erase(file);
}

bool MayReplace(const std::filesystem::path& file) {
    if (!Unreadable().contains(file) && ReadableNow(file))
        return true;
    // Never emptied, so a path is reported once per process even if it becomes readable in
    // between.
    static std::set<std::filesystem::path> told;
    if (told.insert(file).second)
        Log(file, "could not be read, so it is never replaced; what was meant for it is not stored");
    return false;
}

} // namespace dh
