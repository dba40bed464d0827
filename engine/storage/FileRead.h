#pragma once

#include <filesystem>
#include <string>

// Whole-file reads that tell the reasons for no contents apart, so that a caller can
// protect a file it could not read and set aside one that is damaged.
namespace dh {

enum class FileState {
    Missing,    // no such file: a first run
    Unreadable, // there, but not to be read: no permission, not a regular file, a read error
    TooLarge,   // a regular file over MAX_FILE_BYTES, refused before it is read
    Read,       // `text` holds the whole file
};

struct FileRead {
    FileState state = FileState::Missing;
    std::string text;
};

// Logs every outcome but Missing and Read.
FileRead ReadFile(const std::filesystem::path& file);

} // namespace dh
