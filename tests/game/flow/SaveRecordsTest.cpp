/*
 * Writes the board, island and tutorial records through ReadWriteJson and checks both the exact
 * text that lands in the data folder and the values that come back. The exact-text tests pin the
 * file format: key names, key order and the spelling of numbers. The loading tests read into an
 * optional, which a failed load leaves as it was. The failed-load test relies on starting with no
 * UnitsSave.json, so a record written by one test must not reach the next.
 */
#include "engine/storage/DataFolder.h"
#include "game/flow/LevelSave.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/Tutorials.h"
#include "game/flow/UnitsSave.h"

#include "game/TempDataFolder.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

class SaveRecords : public ::testing::Test {
protected:
    TempDataFolder folder;
    ReadWriteJson store;
};

// The grid indices leave gaps and one unit has level 0, so a reader that renumbers cells or drops
// zeros is caught. The level number stays unset and is expected as 0 in the file.
UnitsSave SampleBoard() {
    UnitsSave save;
    save.mergePanelUnits = {{0, "1", 2}, {3, "2", 0}, {5, "4", 4}};
    return save;
}

LevelSave SampleIsland() {
    LevelSave save;
    save.levelNumber = 2;
    save.levelPrefab = 1;
    // The quotes in the second name need escaping in JSON. 0.1f and 1e-3f have no exact binary
    // form, yet are expected as the short 0.1 and 0.001.
    save.resourceSaves = {{"Tree", 1.5f, 0.0f, -3.25f, 4}, {"Rock \"big\"", 0.1f, 2.0f, 1e-3f, 0}};
    save.islandRotation = 90.0f;
    return save;
}

TEST_F(SaveRecords, AreWrittenAsCompactJsonWithKeysInTableOrder) {
    store.WriteToDisk(SampleBoard(), SAVE_UNITS);
    EXPECT_EQ(DataFolder::Read("UnitsSave.json"),
              R"({"levelNumber":0,"mergePanelUnits":[{"gridIndex":0,"id":"1","unitLevel":2},)"
              R"({"gridIndex":3,"id":"2","unitLevel":0},{"gridIndex":5,"id":"4","unitLevel":4}]})");

    store.WriteToDisk(SampleIsland(), SAVE_LEVEL);
    // Whole floats keep a decimal part, so 90.0f becomes 90.0, while integer fields such as
    // countRes stay bare.
    EXPECT_EQ(DataFolder::Read("level.json"),
              R"({"levelNumber":2,"levelPrefab":1,"resourceSaves":[)"
              R"({"prefabName":"Tree","xPos":1.5,"yPos":0.0,"zPos":-3.25,"countRes":4},)"
              R"({"prefabName":"Rock \"big\"","xPos":0.1,"yPos":2.0,"zPos":0.001,"countRes":0}],)"
              R"("islandRotation":90.0})");

    store.WriteToDisk(Tutorials{}, "tutorials");
    EXPECT_EQ(DataFolder::Read("tutorials.json"), R"({"currentStep":"","steps":[]})");
}

TEST_F(SaveRecords, NewRecordsWriteEmptyArraysNeverNull) {
    store.WriteToDisk(UnitsSave{}, SAVE_UNITS);
    store.WriteToDisk(LevelSave{}, SAVE_RANDOM_LEVEL);
    EXPECT_EQ(DataFolder::Read("UnitsSave.json"), R"({"levelNumber":0,"mergePanelUnits":[]})");
    EXPECT_EQ(DataFolder::Read("randomLevel.json"),
              R"({"levelNumber":0,"levelPrefab":0,"resourceSaves":[],"islandRotation":0.0})");
}

TEST_F(SaveRecords, ReadBackEqualToWhatWasWritten) {
    Tutorials tutorials{"merge", {"buy", "merge", "start"}};
    store.WriteToDisk(SampleBoard(), SAVE_UNITS);
    store.WriteToDisk(SampleIsland(), SAVE_LEVEL);
    store.WriteToDisk(tutorials, "tutorials");

    // Empty at first, so equality with a sample also proves that the load succeeded: an empty
    // optional never equals a value.
    std::optional<UnitsSave> board;
    std::optional<LevelSave> island;
    std::optional<Tutorials> tutorialsRead;
    store.LoadFromDisk(board, SAVE_UNITS);
    store.LoadFromDisk(island, SAVE_LEVEL);
    store.LoadFromDisk(tutorialsRead, "tutorials");
    EXPECT_EQ(board, SampleBoard());
    EXPECT_EQ(island, SampleIsland());
    EXPECT_EQ(tutorialsRead, tutorials);
}

TEST_F(SaveRecords, FloatsReadBackToTheSameFloat) {
    LevelSave save;
    // Covers negative zero, fractions without an exact form, the largest finite float, the
    // smallest normal one and the smallest subnormal.
    for (float v : {0.1f, -0.0f, 1.0f / 3.0f, 123456.79f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, -7.25f})
        save.resourceSaves.push_back({"Tree", v, -v, v * 0.5f, 1});
    store.WriteToDisk(save, SAVE_LEVEL);
    std::optional<LevelSave> read;
    store.LoadFromDisk(read, SAVE_LEVEL);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, save);
}

TEST_F(SaveRecords, ReadersTakeKeysInAnyOrderIgnoreUnknownOnesAndDefaultAbsentOnes) {
    // Number spelling is loose on reading: the integer 45 fills a float and 1E1 gives 10. The
    // unknown key holds a nested object, which has to be skipped whole.
    DataFolder::Write("level.json", R"({"islandRotation":45,"extra":{"a":[1,2]},"levelNumber":3,)"
                                    R"("resourceSaves":[{"countRes":2,"prefabName":"Rock","yPos":1E1}]})");
    std::optional<LevelSave> read;
    store.LoadFromDisk(read, SAVE_LEVEL);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->levelNumber, 3);
    EXPECT_EQ(read->levelPrefab, 0);
    EXPECT_FLOAT_EQ(read->islandRotation, 45.0f);
    ASSERT_EQ(read->resourceSaves.size(), 1u);
    EXPECT_EQ(read->resourceSaves[0], (ResourceSave{"Rock", 0.0f, 10.0f, 0.0f, 2}));
}

TEST_F(SaveRecords, WritingReplacesTheWholeFile) {
    store.WriteToDisk(SampleBoard(), SAVE_UNITS);
    // The second record is shorter than the first, so leftover text from the first would spoil the
    // file.
    store.WriteToDisk(UnitsSave{}, SAVE_UNITS);
    std::optional<UnitsSave> read;
    store.LoadFromDisk(read, SAVE_UNITS);
    EXPECT_EQ(read, UnitsSave{});
}

TEST_F(SaveRecords, AFailedLoadKeepsTheTargetAndCallsFailActOnce) {
    int failures = 0;
    std::optional<UnitsSave> target = SampleBoard();
    store.LoadFromDisk(target, SAVE_UNITS, [&] { ++failures; });
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(target, SampleBoard());

    store.WriteToDisk(UnitsSave{}, SAVE_UNITS);
    // This load succeeds, so it replaces the target and the count stays at 1.
    store.LoadFromDisk(target, SAVE_UNITS, [&] { ++failures; });
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(target, UnitsSave{});
}

TEST_F(SaveRecords, DeleteRemovesTheFileAndIgnoresAMissingOne) {
    store.WriteToDisk(SampleBoard(), SAVE_UNITS);
    store.DeleteFromDisk(SAVE_UNITS);
    EXPECT_FALSE(DataFolder::Exists("UnitsSave.json"));
    store.DeleteFromDisk(SAVE_UNITS);
    std::optional<UnitsSave> read;
    store.LoadFromDisk(read, SAVE_UNITS);
    EXPECT_FALSE(read);
}

TEST_F(SaveRecords, FileNamesComeFromThePattern) {
    EXPECT_EQ(store.FileName(SAVE_UNITS), "UnitsSave.json");
    EXPECT_EQ(store.FileName(SAVE_LEVEL), "level.json");
    EXPECT_EQ(store.FileName(SAVE_RANDOM_LEVEL), "randomLevel.json");
}

TEST_F(SaveRecords, LoadFromResourcesIsNoneWithoutSuchAResource) {
    // The record type is given explicitly because no argument carries it.
    EXPECT_FALSE(store.LoadFromResources<UnitsSave>("no-such-record"));
}

} // namespace
} // namespace dh
