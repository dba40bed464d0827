/*
 * Plays whole games without a window through RunHeadless and judges them by the exit code and the
 * JSON state dump written at the end. Each test has its own temporary folder with the saves under
 * data/ and the dump beside it, so a test can place saves there before the run to act as an
 * earlier session. The frame count decides how far the play gets, and the fixed seed makes it
 * repeatable.
 */
#include "app/HeadlessRun.h"
#include "engine/storage/Json.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace dh {
namespace {

// Both paths lie inside the test's folder, so a run touches no real saves. Tests that need
// something else change the returned options before the run.
Options Headless(const test::TempDir& dir, int frames) {
    Options o;
    o.headless = true;
    o.frames = frames;
    o.dataDir = dir / "data";
    o.seed = 99;
    o.dumpState = dir / "state.json";
    return o;
}

// A dump that is absent or cannot be parsed becomes a null value, which the is_object check in the
// first test turns into a clear failure.
Json ReadDump(const test::TempDir& dir) {
    std::optional<Json> json = ParseJson(dir.Get("state.json"), "state.json");
    return json ? *json : Json();
}

TEST(HeadlessRun, ThreeSecondsOfAFreshGameDumpTheOpenBoard) {
    test::TempDir dir;
    // 180 frames stand for three seconds, 60 to the second.
    ASSERT_EQ(RunHeadless(Headless(dir, 180)), 0);
    Json dump = ReadDump(dir);
    ASSERT_TRUE(dump.is_object()) << dir.Get("state.json");

    const Json& prefs = dump["prefs"];
    // Looks for the keys alone, because a preference that was never stored is still listed, with
    // null as its value.
    for (const char* key :
         {"Money", "Level", "PreviousLevel", "boat", "Upgrade", "ShowMinerButton", "tutStep"})
        EXPECT_TRUE(prefs.contains(key)) << key;
    // No level has been stored yet, which is null and not 0; Money by contrast reads as 0.
    EXPECT_TRUE(prefs["Level"].is_null());
    EXPECT_EQ(prefs["Money"], 0);
    EXPECT_EQ(dump["balance"], 0);

    const Json& boat = dump["boat"];
    EXPECT_EQ(boat["level"], 0);
    // The upgrade step is the number of open cells, counted from the front: at a step of 3, cells
    // 0, 1 and 2 would be active and the rest not.
    int open = boat["upgradeStep"].get<int>();
    EXPECT_GT(open, 0);
    ASSERT_TRUE(boat["cells"].is_array());
    int units = 0;
    for (size_t i = 0; i < boat["cells"].size(); ++i) {
        const Json& cell = boat["cells"][i];
        EXPECT_EQ(cell["index"], static_cast<int>(i));
        EXPECT_EQ(cell["active"].get<bool>(), static_cast<int>(i) < open);
        if (cell["unit"].is_null())
            continue;
        ++units;
        EXPECT_EQ(cell["unit"]["id"], "1");
        EXPECT_EQ(cell["unit"]["level"], 0);
        EXPECT_TRUE(cell["active"].get<bool>());
    }
    // A fresh game puts exactly one starter unit on the board, of id 1 and level 0, in an open
    // cell.
    EXPECT_EQ(units, 1);
    EXPECT_EQ(dump["mergePhaseOpen"], true);

    // The preferences were flushed at exit.
    std::optional<Json> flushed = ParseJson(dir.Get("data/prefs.json"), "prefs.json");
    ASSERT_TRUE(flushed);
    EXPECT_TRUE(flushed->contains("Money"));
}

TEST(HeadlessRun, TheBoardIsClosedWhileTheBoatIsStillComing) {
    test::TempDir dir;
    // 30 frames are half a second, too short for the boat to arrive; the 180 frames of the test
    // above are enough.
    ASSERT_EQ(RunHeadless(Headless(dir, 30)), 0);
    EXPECT_EQ(ReadDump(dir)["mergePhaseOpen"], false);
}

TEST(HeadlessRun, TheSameSeedRepeatsTheRun) {
    test::TempDir first;
    test::TempDir second;
    ASSERT_EQ(RunHeadless(Headless(first, 120)), 0);
    ASSERT_EQ(RunHeadless(Headless(second, 120)), 0);
    // Compares the raw text, so the dump must hold nothing that differs between runs, such as a
    // time or the folder's path.
    EXPECT_EQ(first.Get("state.json"), second.Get("state.json"));
}

TEST(HeadlessRun, ALaunchInTheMiddleOfALevelResumesItsBoard) {
    test::TempDir dir;
    // The saves must be in place before the launch, since the run reads its starting state from
    // them.
    std::filesystem::create_directories(dir / "data");
    dir.Put("data/prefs.json", R"({"Level":1,"Money":70,"boat":1})");
    dir.Put("data/level.json", R"({"levelNumber":1,"levelPrefab":1,"resourceSaves":[],"islandRotation":0})");
    dir.Put("data/UnitsSave.json",
            R"({"levelNumber":0,"mergePanelUnits":[{"gridIndex":0,"id":"2","unitLevel":1},)"
            R"({"gridIndex":4,"id":"1","unitLevel":3}]})");
    ASSERT_EQ(RunHeadless(Headless(dir, 120)), 0);
    Json dump = ReadDump(dir);
    EXPECT_EQ(dump["prefs"]["Level"], 1);
    EXPECT_EQ(dump["balance"], 70);
    EXPECT_EQ(dump["boat"]["level"], 1);
    const Json& cells = dump["boat"]["cells"];
    // Guards the reads of cells 0 and 4 below. Those compare whole objects, so a missing or
    // additional field of a unit fails as well.
    ASSERT_GT(cells.size(), 4u);
    EXPECT_EQ(cells[0]["unit"], Json::parse(R"({"id":"2","level":1})"));
    EXPECT_EQ(cells[4]["unit"], Json::parse(R"({"id":"1","level":3})"));
    int units = 0;
    for (const Json& cell : cells)
        units += cell["unit"].is_null() ? 0 : 1;
    // Just the two saved units: the starter unit of a fresh game is not added to a resumed board.
    EXPECT_EQ(units, 2);
}

TEST(HeadlessRun, CaptureModeOnAPlayersFolderResetsItAndGrantsTheMoneyOnce) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "data");
    dir.Put("data/prefs.json", R"({"Level":3,"Money":70,"boat":0,"tutStep":2})");
    dir.Put("data/UnitsSave.json",
            R"({"levelNumber":0,"mergePanelUnits":[{"gridIndex":0,"id":"2","unitLevel":1}]})");
    Options o = Headless(dir, 120);
    // Level 3, boat 0, the tutorial step, the 70 coins and the unit in cell 0 must all give way to
    // the capture state.
    o.capture = true;
    ASSERT_EQ(RunHeadless(o), 0);
    Json dump = ReadDump(dir);
    EXPECT_EQ(dump["prefs"]["Level"], 1);
    EXPECT_EQ(dump["prefs"]["boat"], 1);
    EXPECT_EQ(dump["prefs"]["ShowMinerButton"], 1);
    EXPECT_TRUE(dump["prefs"]["tutStep"].is_null());
    // Exactly the grant: 1000070 would mean the old money survived, 2000000 that it was granted
    // twice.
    EXPECT_EQ(dump["prefs"]["Money"], 1000000);
    EXPECT_EQ(dump["balance"], 1000000);
    EXPECT_EQ(dump["screen"]["tutorialStep"], nullptr);
    EXPECT_EQ(dump["boat"]["level"], 1);
    const Json& cells = dump["boat"]["cells"];
    // The step equals the number of cells, so the whole board is open, and the loop below shows it
    // empty: neither the saved unit nor a starter is there.
    EXPECT_EQ(dump["boat"]["upgradeStep"], cells.size());
    for (const Json& cell : cells)
        EXPECT_TRUE(cell["unit"].is_null());
    EXPECT_TRUE(dump["screen"]["buttons"].contains("SpawnEnemyButton"));
}

TEST(HeadlessRun, ADumpThatCannotBeWrittenFailsTheRun) {
    test::TempDir dir;
    Options o = Headless(dir, 1);
    // The parent folder does not exist, so the dump cannot be written. One frame is enough, as
    // only the exit code matters.
    o.dumpState = dir / "no-such-folder" / "state.json";
    EXPECT_EQ(RunHeadless(o), 1);
}

} // namespace
} // namespace dh
