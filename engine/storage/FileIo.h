#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and crash-safe writes, shared by the preference store and the
// data folder. Internal to engine/storage, and to the few writers that append.
namespace dh {

// Larger files are refused before they are read; nothing we store comes near it.
constexpr std::size_t MAX_FILE_BYTES = 16 * 1024 * 1024;

// The contents of a regular file of at most MAX_FILE_BYTES. None when it is missing
// (not logged: a first run has no files), or unreadable, not a regular file or
// too large (logged).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// False (logged) for contents too large to be read back.
bool FitsInAFile(const std::filesystem::path& file, std::size_t size);

// Writes to a temporary file in the same folder, flushes it to the disk, renames it
// over `file` and flushes the folder, so that a crash or a power loss leaves either
// the old file or the new one, never a torn or empty one. On failure (logged) the old
// file is untouched and the temporary file removed.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view contents);

// The steps of WriteFileAtomic, for a writer that lands several files with one flush of
// their folder. WriteTemporary: the contents in a new temporary file beside `file`,
// flushed to the disk; its path, or none (logged, nothing left but what a stop leaves).
std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& file,
                                                    std::string_view contents);
// Renames a temporary file of WriteTemporary over `file`; on failure (logged) it is
// removed and the old file kept. Durable once the folder is flushed.
bool RenameIntoPlace(const std::filesystem::path& temp, const std::filesystem::path& file);
// Makes the names changed in `dir` so far durable; a failure is logged.
void SyncFolder(const std::filesystem::path& dir);

// Removes the file, flushing its folder; true also when there was none. False (logged)
// when it stays.
bool RemoveFile(const std::filesystem::path& file);
// As RemoveFile, leaving the folder's flush to a later SyncFolder.
bool UnlinkFile(const std::filesystem::path& file);

// Writes all of `data` to an open file, going on after interrupted writes; false on a
// write error (errno says which).
bool WriteAll(int fd, std::string_view data);

// A name from outside, fit for a log line: control bytes shown as '?'.
std::string PrintableName(std::string_view name);

} // namespace dh
