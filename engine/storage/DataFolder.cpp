/*
 * Maps plain file names to paths in one process-wide folder and reads, writes and deletes there.
 * SetRoot has to come first, because names are refused while the root is empty. While a WriteBatch
 * is open, changes are staged instead of carried out, and Read and Exists ask the batch before the
 * disk, so callers see their own staged changes. Writes and deletions also need the consent of
 * MayReplace, which relies on what earlier reads recorded.
 */
#include "engine/storage/DataFolder.h"

#include "engine/log/Log.h"
#include "engine/storage/DamagedFiles.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/StaleTemporaryFiles.h"
#include "engine/storage/WriteBatch.h"

#include <cstdlib>
#include <system_error>

namespace dh {

namespace {

std::filesystem::path& RootPath() {
    static std::filesystem::path root;
    return root;
}

// The path of a valid name inside the folder, or none (logged).
std::optional<std::filesystem::path> PathOf(std::string_view name) {
    // The first rule broken is the one reported. Refusing a leading dot also rules out "..", and
    // without separators the result lies directly in the root.
    const char* problem = nullptr;
    if (name.empty())
        problem = "empty";
    else if (name.front() == '.')
        problem = "starts with a dot";
    else if (name.find_first_of("/\\") != std::string_view::npos)
        problem = "has a path separator";
    else if (name.find('\0') != std::string_view::npos)
        problem = "has a NUL byte";
    else if (RootPath().empty())
        problem = "no data folder set";
    if (problem) {
        LogTagged("storage", "data folder: refused file name \"" + PrintableName(name) + "\": " + problem);
        return std::nullopt;
    }
    return RootPath() / std::string(name);
}

} // namespace

void DataFolder::SetRoot(const std::filesystem::path& dir) {
    RootPath() = dir;
    // With an error code a failure is logged instead of thrown, and the steps below still run.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        LogTagged("storage", dir.string() + ": cannot create the data folder: " + ec.message());
    WriteBatch::Recover(dir);
    RemoveStaleTemporaryFiles(dir);
}

const std::filesystem::path& DataFolder::Root() {
    return RootPath();
}

std::optional<std::string> DataFolder::Read(std::string_view name) {
    FileRead read = ReadChecked(name);
    if (read.state != FileState::Read)
        return std::nullopt;
    return std::move(read.text);
}

FileRead DataFolder::ReadChecked(std::string_view name) {
    std::optional<std::filesystem::path> path = PathOf(name);
    // A refused name looks like a missing file to the caller; only the log tells them apart.
    if (!path)
        return {FileState::Missing, {}};
    // The outer optional says whether a change is staged, the inner one holds the new contents or
    // nothing for a deletion. A file with a staged deletion thus reads as Missing while still on
    // disk.
    if (std::optional<std::optional<std::string>> pending = WriteBatch::Pending(*path))
        return *pending ? FileRead{FileState::Read, **pending} : FileRead{FileState::Missing, {}};
    FileRead read = ReadFile(*path);
    // Each read from disk sets or clears the mark that MayReplace looks at; an answer from the
    // batch leaves it alone.
    NoteUnreadable(*path, read.state == FileState::Unreadable);
    return read;
}

void DataFolder::KeepAside(std::string_view name, const FileRead& read) {
    if (std::optional<std::filesystem::path> path = PathOf(name))
        KeepDamagedAside(*path, read);
}

bool DataFolder::Write(std::string_view name, std::string_view contents) {
    std::optional<std::filesystem::path> path = PathOf(name);
    // Checked before staging, so that a refusal reaches the caller now and not when the batch is
    // carried out.
    if (!path || !MayReplace(*path) || !FitsInAFile(*path, contents.size()))
        return false;
    FileChange change{std::string(contents), std::nullopt};
    if (!WriteBatch::IsOpen())
        return WriteBatch::WriteNow(*path, std::move(change));
    // From here true means staged, not yet stored.
    WriteBatch::Stage(*path, std::move(change));
    return true;
}

bool DataFolder::Delete(std::string_view name) {
    std::optional<std::filesystem::path> path = PathOf(name);
    if (!path || !MayReplace(*path))
        return false;
    // A change without contents stands for removal.
    if (!WriteBatch::IsOpen())
        return WriteBatch::WriteNow(*path, {});
    WriteBatch::Stage(*path, {});
    return true;
}

void DataFolder::AppendLines(const LineFile& file, std::string_view lines) {
    std::optional<std::filesystem::path> path = PathOf(file.name);
    if (!path || !FitsInAFile(*path, lines.size()))
        return;
    // Carrying the LineFile marks the change as lines to append; Write passes none there to
    // replace the whole file.
    FileChange change{std::string(lines), file};
    if (!WriteBatch::IsOpen())
        WriteBatch::WriteNow(*path, std::move(change));
    else
        WriteBatch::Stage(*path, std::move(change));
}

bool DataFolder::Exists(std::string_view name) {
    std::optional<std::filesystem::path> path = PathOf(name);
    if (!path)
        return false;
    if (std::optional<std::optional<std::string>> pending = WriteBatch::Pending(*path))
        return pending->has_value();
    std::error_code ec;
    // Directories do not count, and an error gives false instead of an exception.
    return std::filesystem::is_regular_file(*path, ec);
}

// The first usable source wins: command line, XDG_DATA_HOME, HOME, then a folder relative to the
// working directory. With only HOME=/home/u set, the result is /home/u/.local/share/deckhands.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& fromCommandLine) {
    if (fromCommandLine && !fromCommandLine->empty())
        return *fromCommandLine;
    // A relative XDG_DATA_HOME is to be ignored, so that the folder does not move with
    // the working directory.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "deckhands";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "deckhands";
    return "deckhands-data";
}

} // namespace dh
