/*
 * Puts chosen bytes into the data folder, launches the whole game on them and checks the board,
 * the balance and the files left behind. The table tests go through Play, which empties the folder
 * and launches once per row; the others drive launches, relaunches and kills themselves. A saved
 * board comes back only when the island record belongs to the level being played, so most rows
 * damage one file and keep the others good. Files have to be in place before Launch, and the
 * game's state is read only after it.
 */
#include "engine/log/Log.h"
#include "engine/storage/WriteFaults.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/island/Level.h"

#include "engine/storage/Json.h"
#include "game/scene/StateDump.h"
#include "support/GameFixture.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dh {
namespace {

// The files of one launch, as they may be found in the data folder (none: no file),
// and the board it must come up with: "index:kind:level" per occupied cell, or
// STARTER for the one fresh woodcutter on an open cell. Every launch must reach an
// open merge phase.
constexpr const char* STARTER = "starter";

// An unset file and an empty string are different cases: no file at all against a file of zero
// bytes. In the same way an empty board expects no units, while {STARTER} expects the granted one.
struct FilesAtLaunch {
    const char* what;
    std::optional<std::string> prefs;
    std::optional<std::string> level;
    std::optional<std::string> units;
    std::vector<std::string> board;
};

// A good record for level 0, without which TWO_UNITS would not be restored.
const std::string LEVEL_0 = R"({"levelNumber":0,"levelPrefab":0,"resourceSaves":[],"islandRotation":0})";
const std::string TWO_UNITS = R"({"levelNumber":0,"mergePanelUnits":[{"gridIndex":0,"id":"1","unitLevel":2},)"
                              R"({"gridIndex":1,"id":"1","unitLevel":1}]})";
// TWO_UNITS as BoardUnits writes it: cell 0 holds kind 1 at level 2, cell 1 holds kind 1 at level
// 1.
const std::vector<std::string> RESTORED = {"0:1:2", "1:1:1"};

// Entries are joined by the caller with commas; an empty string gives a valid, empty list.
std::string Units(const std::string& entries) {
    return R"({"levelNumber":0,"mergePanelUnits":[)" + entries + "]}";
}

class DamagedFiles : public test::GameFixture {
protected:
    void Clear() {
        // Removes whatever is there, so files written by the previous launch cannot help or spoil
        // the next one.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            std::filesystem::remove_all(entry.path());
    }
    static std::vector<std::string> BoardUnits() {
        std::vector<std::string> out;
        for (const auto& [index, unit] : MergeManager::Instance()->GetUnitsOnGrid())
            out.push_back(std::to_string(index) + ":" + unit->id + ":" + std::to_string(unit->level));
        return out;
    }
    // An ASSERT that fails in here leaves this function, so the remaining rows are skipped.
    void Play(const std::vector<FilesAtLaunch>& table) {
        for (const FilesAtLaunch& row : table) {
            SCOPED_TRACE(row.what);
            Clear();
            if (row.prefs)
                folder.Put(PREFS_FILE, *row.prefs);
            if (row.level)
                folder.Put("level.json", *row.level);
            if (row.units)
                folder.Put("UnitsSave.json", *row.units);
            GameFixture::Launch();
            std::vector<std::string> board = BoardUnits();
            // The starter's cell is not fixed, so this row checks its kind, level and cell range
            // instead of an exact string.
            if (row.board == std::vector<std::string>{STARTER}) {
                ASSERT_EQ(board.size(), 1u);
                Unit* starter = MergeManager::Instance()->GetAllUnits().front();
                EXPECT_EQ(starter->id, "1");
                EXPECT_EQ(starter->level, 0);
                // stoi stops at the first colon, so "3:1:0" gives the cell index 3.
                EXPECT_LT(std::stoi(board.front()), MergeManager::Instance()->CurrentBoat()->upgradeStep);
            } else {
                EXPECT_EQ(board, row.board);
            }
            // Also checked for a restored board: a launch that shows the right units but never
            // opens the merge phase is a failure.
            EXPECT_TRUE(RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 3.0f));
        }
    }
};

TEST_F(DamagedFiles, DamagedPreferencesStillResumeOrStartFresh) {
    // The island and board files are good in each row, so damaged preferences alone must not cost
    // the player the board. The last row differs: its level is a valid number, but level 0's
    // record does not belong to it, so the starter is expected.
    const std::vector<FilesAtLaunch> table = {
        {"no preference file", std::nullopt, LEVEL_0, TWO_UNITS, RESTORED},
        {"an empty file", "", LEVEL_0, TWO_UNITS, RESTORED},
        {"not JSON", "Level=1", LEVEL_0, TWO_UNITS, RESTORED},
        {"truncated", R"({"Level":0,"Mon)", LEVEL_0, TWO_UNITS, RESTORED},
        {"an array", "[0,1]", LEVEL_0, TWO_UNITS, RESTORED},
        {"a level that is a string", R"({"Level":"one"})", LEVEL_0, TWO_UNITS, RESTORED},
        {"a level beyond int", R"({"Level":1e30})", LEVEL_0, TWO_UNITS, RESTORED},
        {"a negative level", R"({"Level":-3})", LEVEL_0, TWO_UNITS, RESTORED},
        {"a boat beyond the boats", R"({"boat":99})", LEVEL_0, TWO_UNITS, RESTORED},
        {"a negative boat", R"({"boat":-1})", LEVEL_0, TWO_UNITS, RESTORED},
        {"more upgrades than cells", R"({"Upgrade":999})", LEVEL_0, TWO_UNITS, RESTORED},
        {"negative upgrades", R"({"Upgrade":-4})", LEVEL_0, TWO_UNITS, RESTORED},
        {"a tutorial step beyond the steps", R"({"tutStep":1000})", LEVEL_0, TWO_UNITS, RESTORED},
        {"a negative tutorial step", R"({"tutStep":-9})", LEVEL_0, TWO_UNITS, RESTORED},
        {"a negative balance", R"({"Money":-50})", LEVEL_0, TWO_UNITS, RESTORED},
        {"a far level: random, never resumed", R"({"Level":1000000})", LEVEL_0, TWO_UNITS, {STARTER}},
    };
    Play(table);
}

TEST_F(DamagedFiles, ABadIslandFileMeansAFreshBoard) {
    // The board file is good in each row and is still set aside, because without a matching island
    // record its units cannot be tied to this level. The last row is well-formed JSON that names
    // level 1 while level 0 is played.
    const std::vector<FilesAtLaunch> table = {
        {"no island file", std::nullopt, std::nullopt, TWO_UNITS, {STARTER}},
        {"an empty file", std::nullopt, "", TWO_UNITS, {STARTER}},
        {"not JSON", std::nullopt, "{", TWO_UNITS, {STARTER}},
        {"null", std::nullopt, "null", TWO_UNITS, {STARTER}},
        {"an array", std::nullopt, "[]", TWO_UNITS, {STARTER}},
        {"a level number that is a string", std::nullopt, R"({"levelNumber":"0"})", TWO_UNITS, {STARTER}},
        {"another level's island", std::nullopt, R"({"levelNumber":1})", TWO_UNITS, {STARTER}},
    };
    Play(table);
    // Each of those launches wrote the island record of the level played.
    std::optional<LevelSave> save;
    // The record stays unset if it cannot be loaded, hence the assertion before it is used.
    ReadWriteJson().LoadFromDisk(save, SAVE_LEVEL);
    ASSERT_TRUE(save);
    // The last row left a record for level 1, so a 0 here shows that the launch replaced it.
    EXPECT_EQ(save->levelNumber, 0);
}

TEST_F(DamagedFiles, ABadBoardFileKeepsWhatCanBePlacedOrGrantsTheStarter) {
    const std::string good = R"({"gridIndex":2,"id":"1","unitLevel":1})";
    // A readable file with no units is a real, empty board and stays so. If units are listed but
    // none can be placed, the starter is granted; if some can, only those appear. For two units on
    // one cell the first entry wins, so level 1 stays and level 3 is dropped. The truncated row
    // cuts after 40 characters, inside the first unit's gridIndex key.
    const std::vector<FilesAtLaunch> table = {
        {"no board file", std::nullopt, LEVEL_0, std::nullopt, {STARTER}},
        {"an empty file", std::nullopt, LEVEL_0, "", {STARTER}},
        {"not JSON", std::nullopt, LEVEL_0, "units", {STARTER}},
        {"truncated", std::nullopt, LEVEL_0, TWO_UNITS.substr(0, 40), {STARTER}},
        {"an array", std::nullopt, LEVEL_0, "[]", {STARTER}},
        {"units that are a string", std::nullopt, LEVEL_0, R"({"mergePanelUnits":"x"})", {STARTER}},
        {"a board saved empty stays empty", std::nullopt, LEVEL_0, Units(""), {}},
        {"no units key reads as an empty board", std::nullopt, LEVEL_0, R"({"levelNumber":0})", {}},
        {"a cell beyond the boat",
         std::nullopt,
         LEVEL_0,
         Units(R"({"gridIndex":99,"id":"1","unitLevel":0})"),
         {STARTER}},
        {"a negative cell",
         std::nullopt,
         LEVEL_0,
         Units(R"({"gridIndex":-1,"id":"1","unitLevel":0})"),
         {STARTER}},
        {"an unknown kind",
         std::nullopt,
         LEVEL_0,
         Units(R"({"gridIndex":0,"id":"9","unitLevel":0})"),
         {STARTER}},
        {"a level beyond its ladder",
         std::nullopt,
         LEVEL_0,
         Units(R"({"gridIndex":0,"id":"1","unitLevel":42})"),
         {STARTER}},
        {"an index that is a string",
         std::nullopt,
         LEVEL_0,
         Units(R"({"gridIndex":"0","id":"1","unitLevel":0})"),
         {STARTER}},
        {"good beside bad entries",
         std::nullopt,
         LEVEL_0,
         Units(R"({"gridIndex":99,"id":"1","unitLevel":0},)" + good +
               R"(,{"gridIndex":0,"id":"9","unitLevel":0})"),
         {"2:1:1"}},
        {"two units on one cell",
         std::nullopt,
         LEVEL_0,
         Units(good + R"(,{"gridIndex":2,"id":"1","unitLevel":3})"),
         {"2:1:1"}},
    };
    Play(table);
}

// What the player had is never lost to a damaged file: its bytes are kept beside it
// before the game writes a fresh one, and the fresh one reads back at the next launch.
TEST_F(DamagedFiles, ADamagedFileIsKeptAsideBeforeAFreshOneReplacesIt) {
    struct Case {
        const char* file;
        std::string damage;
    };
    // Covers text that does not parse and, with [3,100], valid JSON of the wrong shape. The binary
    // case passes its length of 9, since a plain literal would end at the leading zero byte. An
    // empty island file counts as damaged too.
    const Case cases[] = {
        {PREFS_FILE, R"({"Level":3,"Mon)"},
        {PREFS_FILE, "{\"Money\":NaN}"},
        {PREFS_FILE, "[3,100]"},
        {"level.json", std::string("\x00\x01garbage", 9)},
        {"level.json", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.damage);
        Clear();
        folder.Put(c.file, c.damage);
        // Has to exist before the launch, during which the message is logged.
        LogCapture log;
        Launch();
        ASSERT_TRUE(RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 3.0f));
        EXPECT_TRUE(
            log.Contains(std::string(c.file) + ": damaged; a copy is kept as " + c.file + ".damaged"));
        // Checked after a second launch, so the copy must also survive a start that finds a
        // healthy file.
        Relaunch();
        // Byte for byte, zero bytes included.
        EXPECT_EQ(folder.Get(std::string(c.file) + ".damaged"), c.damage);
        EXPECT_TRUE(ParseJson(folder.Get(c.file), c.file)) << folder.Get(c.file);
    }
}

// A file the game cannot read may hold everything the player has; the game plays on
// without it and leaves it as it is, so that once it can be read again nothing is lost.
TEST_F(DamagedFiles, FilesThatCannotBeReadAreNeverReplaced) {
    const std::string progress = R"({"Level":0,"Money":900,"tutStep":5})";
    folder.Put(PREFS_FILE, progress);
    folder.Put("level.json", LEVEL_0);
    folder.Put("UnitsSave.json", TWO_UNITS);
    // Leaves write permission only: reading fails, yet nothing in the mode itself would stop the
    // game from writing. The island file stays readable.
    for (const char* file : {PREFS_FILE, "UnitsSave.json"})
        std::filesystem::permissions(folder / file, std::filesystem::perms::owner_write);
    // Runs in a child process, because root ignores permission bits and the rights dropped there
    // cannot be regained; the parent keeps its own to restore and read the files. Exit code 2
    // means root could not be dropped, 1 a wrong board or a closed merge phase, 0 success. One
    // unit after the relaunch means that the purchase was not stored. _Exit skips the normal
    // shutdown, so the child does not clean up after itself.
    EXPECT_EXIT(
        {
            if (!test::DropRoot(folder.Path()))
                std::_Exit(2);
            Launch();
            bool open = RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 3.0f);
            // The board could not be restored, so the starter was granted; a purchase (which
            // saves the board and the preferences) and a relaunch must still write over
            // neither.
            MergeManager::Instance()->BuyUnit("1");
            Frames(1);
            Relaunch();
            open = open && RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 3.0f);
            std::_Exit(open && BoardUnits().size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "cannot be read; playing on without storing preferences");
    // Adds the read bit and keeps the rest, as the comparisons below need to read the files.
    for (const char* file : {PREFS_FILE, "UnitsSave.json"})
        std::filesystem::permissions(folder / file, std::filesystem::perms::owner_read,
                                     std::filesystem::perm_options::add);
    // The child worked on the same folder, so a write it made would show here.
    EXPECT_EQ(folder.Get(PREFS_FILE), progress);
    EXPECT_EQ(folder.Get("UnitsSave.json"), TWO_UNITS);

    // With the files readable again, the old board and balance must come back as if nothing had
    // happened.
    Launch();
    ASSERT_TRUE(RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 3.0f));
    EXPECT_EQ(BoardUnits(), RESTORED);
    EXPECT_EQ(DumpState()["balance"], 900);
}

TEST_F(DamagedFiles, ABalanceStoredBelowZeroStartsFromZeroAndIsStoredSo) {
    folder.Put(PREFS_FILE, R"({"Money":-5,"tutStep":5})");
    LogCapture log;
    Launch();
    ASSERT_TRUE(RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 3.0f));
    // The correction is logged, not made silently.
    EXPECT_TRUE(log.Contains("stored balance -5 is negative; starting from 0"));
    EXPECT_EQ(DumpState()["balance"], 0);
    // The label is checked apart from the balance, as it could still show the old figure.
    EXPECT_EQ(MoneyManager::Instance()->moneyText->GetText(), "0");
    Relaunch();
    // The fallback of -1 makes a missing Money key fail, so a zero must really have been written.
    EXPECT_EQ(ParseJson(folder.Get(PREFS_FILE), PREFS_FILE)->value("Money", -1), 0);
    EXPECT_EQ(DumpState()["balance"], 0);
}

// Each kill lands in the middle of a write and leaves its temporary file half written;
// the next launch clears them, so that they never pile up.
TEST_F(DamagedFiles, KillsInTheMiddleOfAWriteLeaveNoTemporaryFilesForLong) {
    // Enough money for purchases, since a purchase is what triggers the writes to be cut off.
    folder.Put(PREFS_FILE, R"({"Money":1000,"tutStep":5})");
    // The folder is not cleared between rounds, so files left by one kill would add up over the
    // five.
    for (int kill = 0; kill < 5; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Launch();
        ASSERT_TRUE(RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 3.0f));
        // Counts on from the write steps already taken, so the stop falls on a write made by the
        // purchase, not by the launch.
        WriteFaults::StopAt(WriteFaults::Steps() + 1);
        MergeManager::Instance()->BuyUnit("1");
        Frames(1);
        // If the stop was never reached, no write was cut off and the checks below would prove
        // nothing.
        ASSERT_TRUE(WriteFaults::Stopped());
        std::vector<std::string> names = folder.Names();
        // Shows that a half-written file is really there; otherwise finding none after the next
        // launch would mean little.
        EXPECT_GE(std::count_if(names.begin(), names.end(),
                                [](const std::string& n) { return n.ends_with(".tmp"); }),
                  1);
        // Lifted before the launch, so that the new start can write and clean up normally.
        WriteFaults::Clear();
        KillAndLaunch();
        names = folder.Names();
        // Here temporary files are told by their leading dot, where the count above goes by the
        // .tmp ending.
        EXPECT_EQ(
            std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.front() == '.'; }),
            0);
    }
}

} // namespace
} // namespace dh
