/*
 * Scans one folder, without its subfolders, and deletes regular files whose names carry the id of
 * a process that is gone. Names are taken apart from the right, then the system is asked whether
 * that process exists. It must run before this process writes there, since its own id counts as
 * stale.
 */
#include "engine/storage/StaleTemporaryFiles.h"

#include "engine/log/Log.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <optional>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

namespace dh {

namespace {

// Takes ".DIGITS" off the end of `name`; none when it does not end so.
std::optional<long long> TakeNumber(std::string_view& name) {
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == name.size())
        return std::nullopt;
    std::string_view digits = name.substr(dot + 1);
    long long value = 0;
    auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing stops at the first non-digit, so the end check refuses "12a"; a minus sign is
    // accepted by from_chars, hence the test for negatives.
    if (err != std::errc() || end != digits.data() + digits.size() || value < 0)
        return std::nullopt;
    name = name.substr(0, dot);
    return value;
}

// The writer's process id when `name` is one of our temporary names.
std::optional<long long> WriterOf(std::string_view name) {
    constexpr std::string_view SUFFIX = ".tmp";
    if (name.size() <= SUFFIX.size() || name.front() != '.' || !name.ends_with(SUFFIX))
        return std::nullopt;
    // For example, ".a.json.41.7.tmp" becomes "a.json.41.7"; 7 is taken first, then 41 as the
    // process id, leaving "a.json".
    name.remove_prefix(1);
    name.remove_suffix(SUFFIX.size());
    if (!TakeNumber(name))
        return std::nullopt;
    std::optional<long long> pid = TakeNumber(name);
    if (!pid || name.empty())
        return std::nullopt;
    return pid;
}

bool StillWriting(long long pid) {
    if (pid == static_cast<long long>(::getpid()))
        return false;
    // To kill, zero and negative ids mean process groups, and a larger number would not survive
    // the cast to pid_t.
    if (pid <= 0 || pid > static_cast<long long>(INT32_MAX))
        return false;
    // Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but
    // may not be signalled.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

void RemoveStaleTemporaryFiles(const std::filesystem::path& dir) {
    std::error_code ec;
    int removed = 0;
    // A folder that cannot be opened gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::optional<long long> pid = WriterOf(entry.path().filename().string());
        std::error_code kindError;
        // Links are not followed, so a symlink with a matching name stays.
        bool regular = entry.symlink_status(kindError).type() == std::filesystem::file_type::regular;
        if (!pid || !regular || StillWriting(*pid))
            continue;
        if (std::filesystem::remove(entry.path(), kindError))
            ++removed;
        else
            LogTagged("storage", entry.path().string() +
                                     ": cannot remove a stale temporary file: " + kindError.message());
    }
    if (removed > 0)
        LogTagged("storage", dir.string() + ": removed " + std::to_string(removed) +
                                 " temporary files left by a write that never finished");
}

} // namespace dh
