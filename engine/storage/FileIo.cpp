/*
 * Replaces and removes whole files so that a crash leaves either the old contents or the new. The
 * order of the steps matters: the bytes are flushed in a temporary file beside the target, that
 * file is renamed over the target, and the folder is flushed so that the new name lasts.
 * WriteFileAtomic does this for one file; a caller with several runs the first two steps for each
 * and SyncFolder once. NextWriteStep can make a step fail as if the system had refused it, or stop
 * it as if the process had been killed there.
 */
#include "engine/storage/FileIo.h"

#include "engine/log/Log.h"
#include "engine/storage/FileRead.h"
#include "engine/storage/WriteFaults.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace dh {

namespace {

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

void LogFile(const std::filesystem::path& file, std::string_view problem) {
    LogTagged("storage", file.string() + ": " + std::string(problem));
}

} // namespace

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // A write may take only part of the data: of 10 bytes it may take 4, and the next turn
        // then offers the remaining 6.
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    FileRead read = ReadFile(file);
    if (read.state != FileState::Read)
        return std::nullopt;
    return std::move(read.text);
}

bool FitsInAFile(const std::filesystem::path& file, std::size_t size) {
    if (size <= MAX_FILE_BYTES)
        return true;
    // It could never be read back.
    LogFile(file, "refusing to write " + std::to_string(size) + " bytes, over the limit of " +
                      std::to_string(MAX_FILE_BYTES));
    return false;
}

std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& file,
                                                    std::string_view contents) {
    if (!FitsInAFile(file, contents.size()))
        return std::nullopt;
    std::filesystem::path dir = file.parent_path();
    if (dir.empty())
        dir = ".";
    // The leading dot keeps temporary names out of the data folder's own names, which
    // may not start with one. The process id and a counter keep writers apart; a name
    // left by a crashed run is stepped over.
    static std::atomic<unsigned> counter = 0;
    std::filesystem::path temp;
    int fd = -1;
    // Only a name that is already taken is worth another try, with a new counter value; any other
    // error ends the loop. For prefs.json, process 4321 and counter 0 the name is
    // .prefs.json.4321.0.tmp.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = dir / std::string(".")
                         .append(file.filename().string())
                         .append(".")
                         .append(std::to_string(::getpid()))
                         .append(".")
                         .append(std::to_string(counter++))
                         .append(".tmp");
        // O_EXCL makes the open fail on an existing name, so another writer's temporary file is
        // not overwritten.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        LogFile(file, "cannot create a temporary file: " + ErrnoText(errno));
        return std::nullopt;
    }
    const char* step = nullptr;
    int err = 0;
    WriteStep fault = NextWriteStep(WriteStepKind::Temporary, file);
    if (fault == WriteStep::Stop) {
        // Killed mid-write: half a temporary file stays behind, the old file is as it was.
        WriteAll(fd, contents.substr(0, contents.size() / 2));
        ::close(fd);
        return std::nullopt;
    }
    if (fault == WriteStep::Fail) {
        step = "write";
        err = ENOSPC;
    } else if (!WriteAll(fd, contents)) {
        step = "write";
    } else if (::fsync(fd) != 0) {
        step = "flush";
    }
    // errno is taken here because the close below may change it; a simulated failure has set err
    // already.
    if (step && err == 0)
        err = errno;
    // The descriptor is closed whatever happened before, but its error counts only if no earlier
    // step failed, so the log names the first cause.
    if (::close(fd) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (step) {
        ::unlink(temp.c_str());
        LogFile(file, "cannot " + std::string(step) + ", old file kept: " + ErrnoText(err));
        return std::nullopt;
    }
    return temp;
}

bool RenameIntoPlace(const std::filesystem::path& temp, const std::filesystem::path& file) {
    WriteStep fault = NextWriteStep(WriteStepKind::Rename, file);
    if (fault == WriteStep::Stop)
        return false;
    int err = fault == WriteStep::Fail ? EIO : 0;
    if (err == 0 && ::rename(temp.c_str(), file.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        LogFile(file, "cannot replace, old file kept: " + ErrnoText(err));
        return false;
    }
    return true;
}

void SyncFolder(const std::filesystem::path& dir) {
    // A bare file name has an empty parent path, which open would reject; it stands for the
    // current folder.
    const std::filesystem::path& folder = dir.empty() ? std::filesystem::path(".") : dir;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        LogFile(folder, "cannot flush the folder: " + ErrnoText(errno));
    if (fd >= 0)
        ::close(fd);
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view contents) {
    std::optional<std::filesystem::path> temp = WriteTemporary(file, contents);
    if (!temp || !RenameIntoPlace(*temp, file))
        return false;
    SyncFolder(file.parent_path());
    return true;
}

bool UnlinkFile(const std::filesystem::path& file) {
    WriteStep fault = NextWriteStep(WriteStepKind::Remove, file);
    if (fault == WriteStep::Stop)
        return false;
    int err = fault == WriteStep::Fail ? EIO : 0;
    // A file that is already gone counts as deleted, so a repeated deletion succeeds.
    if (err == 0 && ::unlink(file.c_str()) != 0 && errno != ENOENT)
        err = errno;
    if (err != 0) {
        LogFile(file, "cannot delete: " + ErrnoText(err));
        return false;
    }
    return true;
}

bool RemoveFile(const std::filesystem::path& file) {
    if (!UnlinkFile(file))
        return false;
    SyncFolder(file.parent_path());
    return true;
}

std::string PrintableName(std::string_view name) {
    std::string out(name);
    // Where char is signed, bytes from 0x80 up are negative and would count as less than 0x20; the
    // cast keeps UTF-8 names intact.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return out;
}

} // namespace dh
