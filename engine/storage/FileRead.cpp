/*
 * Reads a whole file into memory and tells apart the reasons for having no contents. ReadFile
 * opens the file, checks its kind and size, then reads to the end; a failure other than a missing
 * file goes through Refused, which logs it and returns an empty text.
 */
#include "engine/storage/FileRead.h"

#include "engine/log/Log.h"
#include "engine/storage/FileIo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace dh {

namespace {

FileRead Refused(const std::filesystem::path& file, FileState state, const std::string& problem) {
    LogTagged("storage", file.string() + ": " + problem);
    return {state, {}};
}

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Takes a descriptor that is already open; a copy would close it a second time.
class FdCloser {
public:
    explicit FdCloser(int f) : fd(f) {}
    ~FdCloser() { ::close(fd); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int fd;
};

} // namespace

FileRead ReadFile(const std::filesystem::path& file) {
    // Non-blocking so that a FIFO in place of the file cannot stall the open.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return {FileState::Missing, {}};
        return Refused(file, FileState::Unreadable, "cannot open: " + ErrnoText(errno));
    }
    FdCloser closer(fd);
    struct stat st {};
    // The check is made on the descriptor, not the path, so it holds for the very file that is
    // read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return Refused(file, FileState::Unreadable, "not a regular file");
    const std::string tooLarge = "larger than " + std::to_string(MAX_FILE_BYTES) + " bytes, not read";
    if (static_cast<std::uintmax_t>(st.st_size) > MAX_FILE_BYTES)
        return Refused(file, FileState::TooLarge, tooLarge);
    // The size may change while we read, so read to the end but never past the limit.
    FileRead read{FileState::Read, {}};
    read.text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    // A file of 150000 bytes may arrive as 65536, 65536 and 18928 bytes; only a read of 0 marks
    // the end.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Refused(file, FileState::Unreadable, "cannot read: " + ErrnoText(errno));
        }
        if (n == 0)
            break;
        // Tested before the append: with 16777216 bytes held, one more gives TooLarge and the text
        // so far is dropped.
        if (read.text.size() + static_cast<std::size_t>(n) > MAX_FILE_BYTES)
            return Refused(file, FileState::TooLarge, tooLarge);
        read.text.append(buffer, static_cast<std::size_t>(n));
    }
    return read;
}

} // namespace dh
