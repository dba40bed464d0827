/*
 * Keeps integer preferences in one in-memory map, loaded from a JSON file and written back whole.
 * Open fills the map and remembers its serialized form; the setters touch only the map; Save
 * serializes it again and either stages the text in the open WriteBatch or lands it at once.
 * SaveIfChanged compares the current serialized form with the remembered one. The state is shared
 * by the whole process and has no lock here, so calls must not overlap between threads.
 */
#include "engine/storage/Prefs.h"

#include "engine/log/Log.h"
#include "engine/storage/DamagedFiles.h"
#include "engine/storage/FileRead.h"
#include "engine/storage/Json.h"
#include "engine/storage/WriteBatch.h"

#include <functional>
#include <map>
#include <string>

namespace dh {

namespace {

struct PrefsState {
    std::filesystem::path file;
    // The transparent comparator lets find and contains take a string_view without building a
    // std::string.
    std::map<std::string, int, std::less<>> values;
    // The file's contents as last written or staged; tells whether the store changed.
    std::string written;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Fills `values` from the text of the file; false when the text is damaged, wholly or
// in some entries.
bool Parse(const std::filesystem::path& file, const std::string& text,
           std::map<std::string, int, std::less<>>& values) {
    std::optional<Json> json = ParseJson(text, file.string());
    if (!json)
        return false;
    if (!json->is_object()) {
        LogTagged("storage", file.string() + ": not a JSON object, starting empty");
        return false;
    }
    int skipped = 0;
    std::string firstSkipped;
    for (const auto& [key, value] : json->items()) {
        int v = 0;
        if (AsInt(value, v)) {
            values[key] = v;
        } else if (skipped++ == 0) {
            firstSkipped = key;
        }
    }
    // One line, however many there are: a hostile file could hold thousands.
    if (skipped > 0)
        LogTagged("storage", file.string() + ": skipped " + std::to_string(skipped) +
                                 " entries that are not integers, the first \"" + firstSkipped + "\"");
    // False can come with a partly filled map: {"a":1,"b":"x"} stores a=1, skips b and returns
    // false, so the caller must not take false to mean empty.
    return skipped == 0;
}

std::string Contents(const std::map<std::string, int, std::less<>>& values) {
    Json json = Json::object();
    for (const auto& [key, value] : values)
        json[key] = value;
    return DumpJson(json);
}

} // namespace

void Prefs::Open(const std::filesystem::path& file) {
    PrefsState& s = State();
    s.file = file;
    s.values.clear();
    FileRead read = ReadFile(file);
    NoteUnreadable(file, read.state == FileState::Unreadable);
    if (read.state == FileState::Missing || read.state == FileState::Unreadable) {
        LogTagged("storage",
                  file.string() + (read.state == FileState::Missing
                                       ? ": no preferences read, starting empty"
                                       : ": cannot be read; playing on without storing preferences"));
    } else if (read.state == FileState::TooLarge || !Parse(file, read.text, s.values)) {
        // Also reached when only some entries were bad; the good ones stay in the store. A file
        // that is too large is not parsed at all, so its store is empty.
        KeepDamagedAside(file, read);
    }
    // Taken from the parsed values rather than the file's text, so that different formatting or
    // skipped entries do not by themselves count as a change to save.
    s.written = Contents(s.values);
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const auto& values = State().values;
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
    auto& values = State().values;
    auto it = values.find(key);
    if (it == values.end())
        values.emplace(std::string(key), value);
    else
        it->second = value;
}

bool Prefs::HasKey(std::string_view key) {
    return State().values.contains(key);
}

void Prefs::DeleteKey(std::string_view key) {
    auto& values = State().values;
    auto it = values.find(key);
    if (it != values.end())
        values.erase(it);
}

void Prefs::DeleteAll() {
    State().values.clear();
}

bool Prefs::Save() {
    PrefsState& s = State();
    if (s.file.empty()) {
        LogTagged("storage", "preferences not saved: no file opened");
        return false;
    }
    if (!MayReplace(s.file))
        return false;
    std::string contents = Contents(s.values);
    if (WriteBatch::IsOpen()) {
        WriteBatch::Stage(s.file, {contents, std::nullopt});
    } else if (!WriteBatch::WriteNow(s.file, {contents, std::nullopt})) {
        return false;
    }
    // A staged save counts as written before it lands, because the batch keeps a failed change
    // queued for its next commit. A failed WriteNow returns above instead, which leaves the old
    // text here and lets SaveIfChanged try again.
    s.written = std::move(contents);
    return true;
}

// The outermost batch scope calls this while it is still open, so the Save joins that batch. A
// value set from 1 to 2 and back to 1 causes no write.
void Prefs::SaveIfChanged() {
    const PrefsState& s = State();
    if (!s.file.empty() && Contents(s.values) != s.written)
        Save();
}

} // namespace dh
