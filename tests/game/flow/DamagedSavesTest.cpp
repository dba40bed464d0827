/*
 * Feeds hand-written, mostly damaged save texts to ReadWriteJson::LoadFromDisk and checks what
 * comes back. Each table row goes through CheckTable, which puts the raw bytes on disk under the
 * record's own file name, loads them, and compares the record, the number of failure callbacks and
 * the logged line. The tables fix two degrees of damage: a bad file, top level or record field
 * loses the whole record, while a bad unit or resource entry loses only itself. Rows overwrite one
 * another's file, so a row depends on nothing an earlier one left.
 */
#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "game/flow/LevelSave.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/Tutorials.h"
#include "game/flow/UnitsSave.h"

#include "game/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace dh {
namespace {

// One file as it may be found in the data folder, and what reading it must give:
// no record (`expected` none) or a record with these fields. `logged` is a fragment of
// the line that must say what was wrong; empty when the file needs no line.
template <class T> struct DamagedFile {
    const char* what;
    // A std::string rather than a C string, so that a row can hold NUL bytes.
    std::string contents;
    std::optional<T> expected;
    // Must not be null, since CheckTable reads its first character. An empty text turns the log
    // check off; it does not demand silence.
    const char* logged;
};

void WriteRaw(const std::filesystem::path& folder, const std::string& file, const std::string& bytes) {
    // Binary mode stops line-end translation on platforms that do it, and truncation keeps the
    // tail of a longer previous row out of a shorter one.
    std::ofstream out(folder / file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <class T> void CheckTable(const TempDataFolder& folder, std::string_view name,
                                   const std::vector<DamagedFile<T>>& table) {
    // LoadFromDisk is given a record name and no path, so the folder passed in must be the data
    // folder currently in use, or the rows would never be read.
    ReadWriteJson store;
    for (const DamagedFile<T>& row : table) {
        SCOPED_TRACE(row.what);
        WriteRaw(folder.Path(), store.FileName(name), row.contents);
        // A new capture for each row, so that a line logged for an earlier row cannot satisfy this
        // one.
        LogCapture log;
        int failures = 0;
        std::optional<T> record;
        store.LoadFromDisk(record, name, [&] { ++failures; });
        EXPECT_EQ(record, row.expected);
        // The callback runs exactly once when there is no record. Skipped entries do not count as
        // failure: a units list of 5 and one good unit gives a one-unit board, a log line and 0
        // callbacks.
        EXPECT_EQ(failures, row.expected ? 0 : 1);
        if (*row.logged) {
            // When the fragment is missing the last captured line is printed; the empty check is
            // needed because back() on an empty list is undefined.
            EXPECT_TRUE(log.Contains(row.logged)) << (log.Lines().empty() ? "no line" : log.Lines().back());
        }
    }
}

UnitsSave Board(std::vector<MergePanelUnit> units, int levelNumber = 0) {
    // Braces fill the fields in declaration order, level number first; the parameters are swapped
    // so that the usual level 0 can be left out.
    return {levelNumber, std::move(units)};
}

TEST(DamagedSaves, BoardFilesGiveNoRecordOrSkipTheDamagedEntries) {
    TempDataFolder folder;
    const std::string good = R"({"gridIndex":1,"id":"1","unitLevel":0})";
    // Several numbers are picked to expose a careless conversion. 4294967296 is 2^32, which cut to
    // 32 bits would pass as cell 0, and 18446744073709551615 is 2^64-1, which would turn into -1.
    // Whole values in float form are accepted, so 2e0 reads as 2, but 1.5 is not rounded. When two
    // entries claim cell 1 the first in the file stays. The garbage row passes its length, 4,
    // because its first byte is NUL and would otherwise end the string at once.
    std::vector<DamagedFile<UnitsSave>> table = {
        {"empty file", "", std::nullopt, "UnitsSave.json"},
        {"only blanks", " \n\t ", std::nullopt, "UnitsSave.json"},
        {"truncated", R"({"levelNumber":0,"mergePanelUnits":[{"gridIndex":1,"id":"1")", std::nullopt,
         "UnitsSave.json"},
        {"not JSON", "UnitsSave: 1 unit", std::nullopt, "UnitsSave.json"},
        {"binary garbage", std::string("\x00\xff\xfe\x01", 4), std::nullopt, "UnitsSave.json"},
        {"invalid UTF-8 in a string", "{\"mergePanelUnits\":[{\"id\":\"\xc3\x28\"}]}", std::nullopt,
         "UnitsSave.json"},
        {"array at the top", "[" + good + "]", std::nullopt, "not a JSON object"},
        {"number at the top", "7", std::nullopt, "not a JSON object"},
        {"null at the top", "null", std::nullopt, "not a JSON object"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), std::nullopt, "UnitsSave.json"},
        {"levelNumber a string", R"({"levelNumber":"0","mergePanelUnits":[]})", std::nullopt,
         "\"levelNumber\" is not an integer within the int range; record ignored"},
        {"levelNumber a fraction", R"({"levelNumber":0.5})", std::nullopt,
         "\"levelNumber\" is not an integer"},
        {"mergePanelUnits an object", R"({"mergePanelUnits":{"gridIndex":1}})", std::nullopt,
         "\"mergePanelUnits\" is not an array"},
        {"mergePanelUnits null", R"({"mergePanelUnits":null})", std::nullopt,
         "\"mergePanelUnits\" is not an array"},
        {"no mergePanelUnits key", R"({"levelNumber":0})", Board({}), ""},
        {"empty object", "{}", Board({}), ""},
        {"empty list", R"({"levelNumber":1,"mergePanelUnits":[]})", Board({}, 1), ""},
        {"byte-order mark", "\xef\xbb\xbf{\"mergePanelUnits\":[" + good + "]}", Board({{1, "1", 0}}), ""},
        {"unknown keys", R"({"x":[{}],"mergePanelUnits":[{"gridIndex":1,"id":"1","unitLevel":0,"hp":3}]})",
         Board({{1, "1", 0}}), ""},
        {"entry not an object", "{\"mergePanelUnits\":[5," + good + "]}", Board({{1, "1", 0}}),
         "mergePanelUnits[0]: not a JSON object; entry skipped"},
        {"gridIndex a string",
         R"({"mergePanelUnits":[{"gridIndex":"2","id":"1","unitLevel":0},)" + good + "]}",
         Board({{1, "1", 0}}),
         "mergePanelUnits[0]: \"gridIndex\" is not an integer within the int range; entry skipped"},
        {"negative gridIndex",
         "{\"mergePanelUnits\":[" + good + R"(,{"gridIndex":-1,"id":"2","unitLevel":0}]})",
         Board({{1, "1", 0}}), "mergePanelUnits[1]: \"gridIndex\" is below 0"},
        {"gridIndex beyond int", R"({"mergePanelUnits":[{"gridIndex":4294967296,"id":"1"}]})", Board({}),
         "\"gridIndex\" is not an integer within the int range"},
        {"huge unsigned gridIndex", R"({"mergePanelUnits":[{"gridIndex":18446744073709551615,"id":"1"}]})",
         Board({}), "\"gridIndex\" is not an integer within the int range"},
        {"whole numbers in float form",
         R"({"levelNumber":1.0,"mergePanelUnits":[{"gridIndex":2e0,"id":"1","unitLevel":3.0}]})",
         Board({{2, "1", 3}}, 1), ""},
        {"unitLevel a fraction", R"({"mergePanelUnits":[{"gridIndex":0,"id":"1","unitLevel":1.5}]})",
         Board({}), "\"unitLevel\" is not an integer"},
        {"negative unitLevel", R"({"mergePanelUnits":[{"gridIndex":0,"id":"1","unitLevel":-2}]})", Board({}),
         "\"unitLevel\" is below 0"},
        {"id a number", R"({"mergePanelUnits":[{"gridIndex":0,"id":1,"unitLevel":0}]})", Board({}),
         "\"id\" is not a string"},
        {"id missing", R"({"mergePanelUnits":[{"gridIndex":0,"unitLevel":0}]})", Board({}),
         "\"id\" is missing"},
        {"id empty", R"({"mergePanelUnits":[{"gridIndex":0,"id":"","unitLevel":0}]})", Board({}),
         "\"id\" is empty"},
        {"absent gridIndex and level read 0", R"({"mergePanelUnits":[{"id":"3"}]})", Board({{0, "3", 0}}),
         ""},
        {"two entries on one cell",
         "{\"mergePanelUnits\":[" + good + R"(,{"gridIndex":1,"id":"2","unitLevel":3}]})",
         Board({{1, "1", 0}}), "mergePanelUnits[1]: cell 1 is already taken; entry skipped"},
    };
    CheckTable(folder, SAVE_UNITS, table);
}

// A record as read; `allRead` false when the reader left damaged resource entries out.
LevelSave Island(std::vector<ResourceSave> resources, bool allRead = true) {
    LevelSave save;
    // Must match the level number in the table's texts, as each row that yields a record writes 2.
    save.levelNumber = 2;
    save.resourceSaves = std::move(resources);
    // Lets a caller tell a list that was cut short from one that was truly that short: an empty
    // list with false here had entries that were refused.
    save.allResourcesRead = allRead;
    return save;
}

// An island record of level 2 listing `entry` `count` times.
std::string Listing(const std::string& entry, size_t count) {
    std::string text = R"({"levelNumber":2,"resourceSaves":[)";
    // The comma goes before each entry but the first, so a count of 3 gives e,e,e and a count of 0
    // gives a valid empty list.
    for (size_t i = 0; i < count; ++i)
        text += (i ? "," : "") + entry;
    return text + "]}";
}

TEST(DamagedSaves, IslandFilesGiveNoRecordOrSkipTheDamagedEntries) {
    TempDataFolder folder;
    const std::string tree = R"({"prefabName":"Tree","xPos":1,"yPos":0,"zPos":2,"countRes":3})";
    const ResourceSave treeSave{"Tree", 1.0f, 0.0f, 2.0f, 3};
    // The three oversized numbers fail at different places. 1e300 fits a double but not a float
    // (about 3.4e38 at most), so the field check names islandRotation; 1e999 fits neither, and the
    // log line is only expected to name the file; -1e39 sits in an entry, so only that entry goes.
    // At the limit, 256 resources read in full, while 257 keep the first 256 and clear
    // allResourcesRead. The expected message spells out 257 and 256, so it has to change along
    // with MAX_RESOURCE_SAVES.
    std::vector<DamagedFile<LevelSave>> table = {
        {"truncated", R"({"levelNumber":2,"levelPrefab":0,"resourceSaves":[)", std::nullopt, "level.json"},
        {"levelNumber negative", R"({"levelNumber":-1})", std::nullopt,
         "\"levelNumber\" is below 0; record ignored"},
        {"levelNumber true", R"({"levelNumber":true})", std::nullopt, "\"levelNumber\" is not an integer"},
        {"levelPrefab negative", R"({"levelNumber":2,"levelPrefab":-3})", std::nullopt,
         "\"levelPrefab\" is below 0"},
        {"islandRotation a string", R"({"levelNumber":2,"islandRotation":"90"})", std::nullopt,
         "\"islandRotation\" is not a number"},
        {"islandRotation beyond float", R"({"levelNumber":2,"islandRotation":1e300})", std::nullopt,
         "\"islandRotation\" is out of the float range"},
        {"number overflowing even a double", R"({"levelNumber":2,"islandRotation":1e999})", std::nullopt,
         "level.json"},
        {"resourceSaves a string", R"({"levelNumber":2,"resourceSaves":"Tree"})", std::nullopt,
         "\"resourceSaves\" is not an array"},
        {"float fields take integer forms", R"({"levelNumber":2,"resourceSaves":[)" + tree + "]}",
         Island({treeSave}), ""},
        {"position a string",
         R"({"levelNumber":2,"resourceSaves":[{"prefabName":"Rock","xPos":"1","countRes":1},)" + tree + "]}",
         Island({treeSave}, false), "resourceSaves[0]: \"xPos\" is not a number; entry skipped"},
        {"position beyond float", R"({"levelNumber":2,"resourceSaves":[{"prefabName":"Rock","zPos":-1e39}]})",
         Island({}, false), "\"zPos\" is out of the float range"},
        {"negative amount", R"({"levelNumber":2,"resourceSaves":[{"prefabName":"Rock","countRes":-1}]})",
         Island({}, false), "\"countRes\" is below 0"},
        {"no template name", R"({"levelNumber":2,"resourceSaves":[{"countRes":1}]})", Island({}, false),
         "\"prefabName\" is missing"},
        {"entry an array", R"({"levelNumber":2,"resourceSaves":[[1,2,3]]})", Island({}, false),
         "resourceSaves[0]: not a JSON object"},
        {"more resources than an island may hold", Listing(tree, MAX_RESOURCE_SAVES + 1),
         Island(std::vector<ResourceSave>(MAX_RESOURCE_SAVES, treeSave), false),
         "resourceSaves lists 257 resources, more than the 256 an island may hold; the rest are refused"},
        {"as many as an island may hold", Listing(tree, MAX_RESOURCE_SAVES),
         Island(std::vector<ResourceSave>(MAX_RESOURCE_SAVES, treeSave)), ""},
    };
    CheckTable(folder, SAVE_LEVEL, table);
}

TEST(DamagedSaves, TutorialRecordsWithAWrongStepAreIgnored) {
    TempDataFolder folder;
    // Stricter than the unit and resource lists: one element of the wrong type, the 2 in ["a",2],
    // drops the whole record instead of being skipped. An absent currentStep is no damage and
    // reads as an empty string.
    std::vector<DamagedFile<Tutorials>> table = {
        {"step not a string", R"({"currentStep":"a","steps":["a",2]})", std::nullopt,
         "\"steps\" holds an element that is not a string"},
        {"currentStep a list", R"({"currentStep":["a"]})", std::nullopt, "\"currentStep\" is not a string"},
        {"fine", R"({"steps":["a","b"]})", Tutorials{"", {"a", "b"}}, ""},
    };
    CheckTable(folder, "tutorials", table);
}

TEST(DamagedSaves, AFolderInPlaceOfTheFileReadsAsNoRecord) {
    TempDataFolder folder;
    // The path exists but cannot be read as a file, which differs from a missing save. The name
    // has to stay the one SAVE_UNITS maps to, or the test would only see an absent file.
    std::filesystem::create_directories(folder.Path() / "UnitsSave.json");
    std::optional<UnitsSave> record;
    // Loaded without a failure callback, so only the empty record is checked here.
    ReadWriteJson().LoadFromDisk(record, SAVE_UNITS);
    EXPECT_FALSE(record);
}

} // namespace
} // namespace dh
