#pragma once

#include <filesystem>
#include <string_view>

namespace dh {

// The integer preference store: one JSON object of integers in one file. Values
// written are visible to reads at once and reach the disk only on Save.
class Prefs {
public:
    // Replaces the store with the file's entries. A missing, unreadable or damaged
    // file gives an empty store, and entries that are not integers in int's range are
    // skipped; both are logged. The file itself is left as it is until the next Save.
    static void Open(const std::filesystem::path& file);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the whole store over the opened file, atomically. False (logged) when
    // nothing is open or the write fails; the old file is then untouched. Within a
    // WriteBatch scope it lands with the rest of the batch.
    static bool Save();
    // Save, when the store differs from what was last written. Every commit of a
    // WriteBatch calls it, so that files and preferences written in one frame agree.
    static void SaveIfChanged();
};

} // namespace dh
