#pragma once

#include "engine/storage/FileRead.h"
#include "engine/storage/LineFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dh {

// Whole files in the app's persistent data folder. A name is a plain file name:
// not empty, no '/' or '\\', no NUL and no leading dot (which also rules out "." and
// ".."), so that a name from outside cannot reach past the folder. Any other name is
// refused with a log line.
class DataFolder {
public:
    // Created, with its parents, if missing; a failure is logged. This is the folder's
    // start-up: a commit that was cut short in it is finished first (WriteBatch), and
    // temporary files left by writes that died are removed.
    static void SetRoot(const std::filesystem::path& dir);
    // Empty until SetRoot; until then every file operation fails with a log line.
    static const std::filesystem::path& Root();
    // None when the file is missing (not logged), or unreadable or larger than
    // 16 MiB (logged). Writes still pending in a WriteBatch are seen at once.
    static std::optional<std::string> Read(std::string_view name);
    // As Read, saying why there are no contents. A file found unreadable is not replaced
    // or removed for the rest of the run (nor one that cannot be read at the time).
    static FileRead ReadChecked(std::string_view name);
    // Keeps a file that `read` found damaged aside (DamagedFiles) before a fresh one is
    // written in its place.
    static void KeepAside(std::string_view name, const FileRead& read);
    // Replaces the file whole and atomically; false (logged) on failure, with the old
    // file untouched. Within a WriteBatch scope the file lands with the rest of the
    // batch and only a refused name or size is reported here.
    static bool Write(std::string_view name, std::string_view contents);
    // True when no file of that name is left, including when there was none. Batched
    // as Write is.
    static bool Delete(std::string_view name);
    // Adds whole lines (each ending in a line break) at the end of a LineFile; batched as
    // Write is, landing after the batch's other files. A file that cannot take them is
    // logged under its tag when they land, and the lines are dropped.
    static void AppendLines(const LineFile& file, std::string_view lines);
    static bool Exists(std::string_view name);
};

// The data folder to use: the --data-dir value when given, else
// $XDG_DATA_HOME/deckhands (an absolute path only), else
// $HOME/.local/share/deckhands, else ./deckhands-data.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& fromCommandLine);

} // namespace dh
