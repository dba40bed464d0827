/*
 * Maps a record name to one file name and moves JSON text between that file, or a packaged
 * resource, and the header's templates. Saving, loading and deleting all pass through FileName, so
 * one record name reaches the same file in each case.
 */
#include "game/flow/ReadWriteJson.h"

#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Resources.h"

namespace dh {

std::string ReadWriteJson::FileName(std::string_view somethingName) const {
    std::string file = pathf;
    // Only the first {0} is replaced; a pattern without one gives every record the same file.
    size_t slot = file.find("{0}");
    if (slot != std::string::npos)
        file.replace(slot, 3, somethingName);
    // The data folder takes plain file names and joins them to its own path.
    if (!file.empty() && file.front() == '/')
        file.erase(0, 1);
    return file;
}

void ReadWriteJson::WriteText(std::string_view somethingName, const Json& json) const {
    std::string file = FileName(somethingName);
    if (!DataFolder::Write(file, DumpJson(json)))
        LogTagged("save", "could not write " + file);
}

void ReadWriteJson::DeleteFromDisk(std::string_view somethingName) const {
    std::string file = FileName(somethingName);
    if (DataFolder::Exists(file))
        DataFolder::Delete(file);
}

std::optional<Json> ReadWriteJson::ParseRead(const FileRead& read, const std::string& file) {
    // A file in any other state is not parsed, so LoadFromDisk sees no record, just as for
    // malformed text.
    return read.state == FileState::Read ? ParseJson(read.text, file) : std::nullopt;
}

std::optional<Json> ReadWriteJson::ReadResourceJson(const std::string& file) {
    std::optional<std::string> text = LoadTextResource(file);
    return text ? ParseJson(*text, file) : std::nullopt;
}

} // namespace dh
