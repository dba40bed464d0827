#pragma once

#include "engine/storage/DataFolder.h"
#include "engine/storage/FileRead.h"
#include "engine/storage/Json.h"

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dh {

// A save record: written as one compact JSON object, read back by key name.
template <class T>
concept SaveRecord = requires(const T& record, const Json& json, std::string_view what) {
    { record.ToJson() } -> std::same_as<Json>;
    { T::FromJson(json, what) } -> std::same_as<std::optional<T>>;
};

// Turns a save record into a file of the data folder and back. The record named N is
// the file N.json directly in the data folder. Nothing read is trusted: a missing,
// unreadable, malformed or damaged file leaves the target as it was.
class ReadWriteJson {
public:
    // The file of a record relative to the data folder, {0} standing for the record's name.
    std::string pathf = "/{0}.json";

    // Replaces the record's file as a whole (a failed write is logged, not retried).
    template <SaveRecord T> void WriteToDisk(const T& something, std::string_view somethingName) const {
        WriteText(somethingName, something.ToJson());
    }

    // Stores the record read from the file in `something`. When the file is missing or
    // does not hold such a record, `something` keeps its value and `failAct`, if given,
    // runs once. Callers set the target to none first and test it afterwards. A damaged
    // file is kept aside before the next write replaces it; one that cannot be read is
    // never replaced.
    template <SaveRecord T> void LoadFromDisk(std::optional<T>& something, std::string_view somethingName,
                                              const std::function<void()>& failAct = {}) const {
        std::string file = FileName(somethingName);
        FileRead read = DataFolder::ReadChecked(file);
        std::optional<T> record;
        if (std::optional<Json> json = ParseRead(read, file))
            record = T::FromJson(*json, file);
        if (!record)
            DataFolder::KeepAside(file, read);
        if (record)
            something = std::move(record);
        else if (failAct)
            failAct();
    }

    // Deletes the record's file if there is one.
    void DeleteFromDisk(std::string_view somethingName) const;

    // The record in the packaged text resource N.json; none when there is no such
    // resource or it does not hold such a record.
    template <SaveRecord T> std::optional<T> LoadFromResources(std::string_view somethingName) const {
        std::string file = FileName(somethingName);
        std::optional<Json> json = ReadResourceJson(file);
        return json ? T::FromJson(*json, file) : std::nullopt;
    }

    // "level" -> "level.json": `pathf` with the name put in and the folder separator dropped.
    std::string FileName(std::string_view somethingName) const;

private:
    void WriteText(std::string_view somethingName, const Json& json) const;
    static std::optional<Json> ParseRead(const FileRead& read, const std::string& file);
    static std::optional<Json> ReadResourceJson(const std::string& file);
};

} // namespace dh
