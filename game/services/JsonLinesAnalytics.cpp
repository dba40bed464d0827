#include "game/services/JsonLinesAnalytics.h"

#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/Json.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace dh {

namespace {

void LogProblem(const std::filesystem::path& file, std::string_view what, int err) {
    LogTagged("analytics", file.string() + ": " + std::string(what) + ": " +
                               std::error_code(err, std::generic_category()).message());
}

class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& file)
        // Non-blocking so that a FIFO in place of the file cannot stall the open; a link
        // in its place is not followed, so that events never land in the file it names.
        : fd(::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644)) {}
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

bool EndsInLineBreak(int fd, off_t size) {
    char last = '\n';
    return size == 0 || (::pread(fd, &last, 1, size - 1) == 1 && last == '\n');
}

// A new name in the folder is only durable once the folder is flushed too.
void SyncFolder(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        LogProblem(dir, "cannot flush the folder", errno);
    if (fd >= 0)
        ::close(fd);
}

void AppendLine(const Json& record) {
    const std::filesystem::path& root = DataFolder::Root();
    if (root.empty()) {
        LogTagged("analytics", "no data folder set, event dropped");
        return;
    }
    std::filesystem::path file = root / JsonLinesAnalytics::FILE_NAME;
    std::string line = DumpJson(record) + "\n";

    auto open = std::make_unique<OpenFile>(file);
    if (open->Fd() < 0)
        return LogProblem(file, "cannot open, event dropped", errno);
    struct stat st {};
    if (::fstat(open->Fd(), &st) != 0)
        return LogProblem(file, "cannot append, event dropped", errno);
    if (!S_ISREG(st.st_mode))
        return LogTagged("analytics", file.string() + ": not a regular file, event dropped");
    off_t size = st.st_size;
    bool newName = size == 0;
    if (size > 0 && static_cast<std::size_t>(size) + line.size() + 1 > JsonLinesAnalytics::MAX_BYTES) {
        std::filesystem::path old = root / JsonLinesAnalytics::OLD_FILE_NAME;
        if (::rename(file.c_str(), old.c_str()) != 0)
            return LogProblem(file, "cannot set the full file aside, event dropped", errno);
        open = std::make_unique<OpenFile>(file);
        if (open->Fd() < 0)
            return LogProblem(file, "cannot start a new file, event dropped", errno);
        size = 0;
        newName = true;
    }
    // A line torn by an earlier power loss is closed off, so that this one stands alone.
    if (!EndsInLineBreak(open->Fd(), size))
        line.insert(line.begin(), '\n');
    if (!WriteAll(open->Fd(), line))
        return LogProblem(file, "cannot append, event dropped", errno);
    if (::fsync(open->Fd()) != 0)
        return LogProblem(file, "cannot flush", errno);
    if (newName)
        SyncFolder(root);
}

} // namespace

void JsonLinesAnalytics::GameStarted(std::string_view level) {
    Json record = Json::object();
    record["event"] = "game started";
    record["level"] = std::string(level);
    AppendLine(record);
}

void JsonLinesAnalytics::GameFinished(bool won, float score, std::string_view level,
                                      const AnalyticsProperties* properties) {
    Json record = Json::object();
    record["event"] = "game finished";
    record["won"] = won;
    record["score"] = score;
    record["level"] = std::string(level);
    if (properties) {
        Json map = Json::object();
        for (const AnalyticsProperties::Entry& e : properties->Entries())
            std::visit([&](const auto& v) { map[e.key] = v; }, e.value);
        record["properties"] = std::move(map);
    }
    AppendLine(record);
}

} // namespace dh
