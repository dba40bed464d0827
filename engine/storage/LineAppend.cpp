/*
 * Appends lines to a file in two stages and flushes them to the disk later. PrepareLineAppend
 * picks the offset, first setting a full file aside, and may put a line break before the lines.
 * WriteLinesAt then writes them at that offset and cuts off what lies beyond it, so nothing else
 * may append in between. Completed writes are noted in a shared record guarded by a mutex, which
 * FlushAppendedFiles empties and SecondsUntilAppendFlush consults for the time left.
 */
#include "engine/storage/LineAppend.h"

#include "engine/log/Log.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/WriteFaults.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace dh {

namespace {

using Clock = std::chrono::steady_clock;

struct Unflushed {
    std::mutex mutex;
    std::set<std::filesystem::path> files;
    std::set<std::filesystem::path> newFolders; // folders that gained a name
    // Time of the first write since the last flush; it means nothing while both sets are empty.
    Clock::time_point since;
};

// Lines may land on the writer thread and be flushed by the frame's (on quit).
Unflushed& State() {
    static Unflushed state;
    return state;
}

void LogProblem(std::string_view tag, const std::filesystem::path& file, std::string_view what, int err) {
    LogTagged(tag, file.string() + ": " + std::string(what) + ": " +
                       std::error_code(err, std::generic_category()).message());
}

class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& file, int flags)
        // Non-blocking so that a FIFO in place of the file cannot stall the open; a link
        // in its place is not followed, so that lines never land in the file it names.
        : fd(::open(file.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644)) {}
    ~OpenFile() {
        if (fd >= 0)
            ::close(fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Fd() const { return fd; }

private:
    int fd;
};

// The size of an open regular file; none (logged) for anything else.
std::optional<off_t> RegularSize(const OpenFile& open, const std::filesystem::path& file,
                                 std::string_view tag) {
    struct stat st {};
    if (::fstat(open.Fd(), &st) != 0) {
        LogProblem(tag, file, "cannot append, event dropped", errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        LogTagged(tag, file.string() + ": not a regular file, event dropped");
        return std::nullopt;
    }
    return st.st_size;
}

// An empty file needs no break. A failed read counts as a missing break, which costs at most a
// blank line instead of two lines run together.
bool EndsInLineBreak(int fd, off_t size) {
    char last = '\n';
    return size == 0 || (::pread(fd, &last, 1, size - 1) == 1 && last == '\n');
}

void NoteUnflushed(const std::filesystem::path& file, bool newName) {
    Unflushed& s = State();
    std::lock_guard lock(s.mutex);
    // Must come before the inserts: only the first write after a flush starts the clock, and later
    // ones do not push the flush back.
    if (s.files.empty() && s.newFolders.empty())
        s.since = Clock::now();
    s.files.insert(file);
    if (newName)
        s.newFolders.insert(file.parent_path());
}

} // namespace

std::optional<uint64_t> PrepareLineAppend(const std::filesystem::path& file, const LineFile& spec,
                                          std::string& lines) {
    // The file is made only when the lines land.
    OpenFile open(file, O_RDONLY);
    if (open.Fd() < 0 && errno == ENOENT)
        return 0;
    if (open.Fd() < 0) {
        LogProblem(spec.logTag, file, "cannot open, event dropped", errno);
        return std::nullopt;
    }
    std::optional<off_t> size = RegularSize(open, file, spec.logTag);
    if (!size)
        return std::nullopt;
    // The 1 leaves room for the line break that may be added below. With a limit of 1000 and 900
    // bytes in the file, 99 bytes of lines still fit, while 100 set the file aside. An empty file
    // is kept, whatever the size of the lines.
    if (*size > 0 && static_cast<std::size_t>(*size) + lines.size() + 1 > spec.maxBytes) {
        const std::filesystem::path full = file.parent_path() / spec.fullName;
        const WriteStep fault = NextWriteStep(WriteStepKind::Rename, full);
        if (fault == WriteStep::Stop)
            return std::nullopt;
        if (fault == WriteStep::Fail || ::rename(file.c_str(), full.c_str()) != 0) {
            LogProblem(spec.logTag, file, "cannot set the full file aside, event dropped",
                       fault == WriteStep::Fail ? EIO : errno);
            return std::nullopt;
        }
        return 0;
    }
    // A last line that was cut short then stays on a line of its own.
    if (!EndsInLineBreak(open.Fd(), *size))
        lines.insert(lines.begin(), '\n');
    return static_cast<uint64_t>(*size);
}

bool WriteLinesAt(const std::filesystem::path& file, uint64_t offset, std::string_view bytes,
                  std::string_view logTag) {
    const WriteStep fault = NextWriteStep(WriteStepKind::Append, file);
    if (fault == WriteStep::Stop)
        return false;
    if (fault == WriteStep::Fail) {
        LogProblem(logTag, file, "cannot append, event dropped", ENOSPC);
        return false;
    }
    // Opened for reading as well, because EndsInLineBreak reads the last byte.
    OpenFile open(file, O_RDWR | O_CREAT);
    if (open.Fd() < 0) {
        LogProblem(logTag, file, "cannot open, event dropped", errno);
        return false;
    }
    std::optional<off_t> size = RegularSize(open, file, logTag);
    if (!size)
        return false;
    std::string data;
    // A file shorter than expected takes the lines at its real end, as writing at the offset would
    // leave a gap of zero bytes. A longer one is cut: at size 520 and offset 500 the last 20 bytes
    // go, such as those of an earlier try.
    if (static_cast<uint64_t>(*size) < offset) {
        offset = static_cast<uint64_t>(*size);
        if (!EndsInLineBreak(open.Fd(), *size))
            data.push_back('\n');
    } else if (static_cast<uint64_t>(*size) > offset &&
               ::ftruncate(open.Fd(), static_cast<off_t>(offset)) != 0) {
        LogProblem(logTag, file, "cannot append, event dropped", errno);
        return false;
    }
    data.append(bytes);
    std::string_view rest = data;
    for (off_t at = static_cast<off_t>(offset); !rest.empty();) {
        ssize_t n = ::pwrite(open.Fd(), rest.data(), rest.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            LogProblem(logTag, file, "cannot append, event dropped", errno);
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
        at += n;
    }
    // Offset 0 may mean a new file, whose name lasts only once its folder is flushed.
    NoteUnflushed(file, offset == 0);
    return true;
}

void FlushAppendedFiles() {
    Unflushed& s = State();
    std::set<std::filesystem::path> files;
    std::set<std::filesystem::path> folders;
    {
        // The sets are taken under the lock but flushed outside it, so an append on another thread
        // does not wait for the disk, and what it notes meanwhile is kept for the next flush.
        std::lock_guard lock(s.mutex);
        files.swap(s.files);
        folders.swap(s.newFolders);
    }
    for (const std::filesystem::path& file : files) {
        OpenFile open(file, O_RDONLY);
        if (open.Fd() >= 0 && ::fsync(open.Fd()) != 0)
            LogProblem("storage", file, "cannot flush", errno);
    }
    for (const std::filesystem::path& folder : folders)
        SyncFolder(folder);
}

std::optional<double> SecondsUntilAppendFlush() {
    Unflushed& s = State();
    std::lock_guard lock(s.mutex);
    if (s.files.empty() && s.newFolders.empty())
        return std::nullopt;
    // Falls to zero or below once the flush is due.
    return APPEND_FLUSH_SECONDS - std::chrono::duration<double>(Clock::now() - s.since).count();
}

} // namespace dh
