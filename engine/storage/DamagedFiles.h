#pragma once

#include "engine/storage/FileRead.h"

#include <filesystem>

// Stored files that could not be used. One that cannot be read may still hold the
// player's progress, so it is never replaced; one that was read but is damaged is kept
// aside before a fresh one takes its place. Internal to engine/storage.
namespace dh {

// Copies kept of a file's damaged contents: FILE.damaged (the latest), then
// FILE.damaged.1 and so on, older ones dropped.
constexpr int KEPT_DAMAGED_COPIES = 3;

// The name of the copy `age` steps older than the latest (0 for the latest).
std::filesystem::path DamagedCopyName(const std::filesystem::path& file, int age);

// Keeps the damaged contents of `file`, as `read` found them, aside with one log line.
// A file too large to read is moved aside; a read one is copied, so that what it still
// holds stays in place until a fresh file replaces it, and contents equal to the latest
// copy are not kept twice. When no copy can be made the file is not to be replaced.
void KeepDamagedAside(const std::filesystem::path& file, const FileRead& read);

// Records that a read found `file` unreadable (or readable again).
void NoteUnreadable(const std::filesystem::path& file, bool unreadable);

// False when `file` must not be replaced or removed: a read found it unreadable, or it
// is there but cannot be opened for reading now. Logged once per file.
bool MayReplace(const std::filesystem::path& file);

} // namespace dh
