/*
 * Checks that the writes, deletions and preference changes made inside a WriteBatch::Scope reach
 * the disk as one unit. The outermost scope's end starts the commit: a record of the whole batch
 * is put in place, the files follow, and the record is removed. Until then DataFolder answers
 * reads from the pending batch, while dir shows the bare disk. Tests break the commit at each
 * counted step, then either relaunch, which replays or discards the record, or commit another
 * frame, which carries the pending writes along. The last test runs the same path on a writer
 * thread.
 */
#include "engine/storage/WriteBatch.h"
#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Journal.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/WriteFaults.h"
#include "support/DataFolderTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

using Names = std::vector<std::string>;

// A data folder holding a board, an island and the preferences, the way the game keeps
// them; every test ends with the faults off and no writer thread.
class Batches : public test::DataFolderTest {
protected:
    std::string Saved(const char* name) { return dir.Get(name); }
    std::vector<std::string> Files() {
        Names names = dir.Names();
        // Temporary files start with a dot, so they are left out here. Tests that must prove
        // nothing was left behind use dir.Names() instead.
        std::erase_if(names, [](const std::string& n) { return n.front() == '.'; });
        return names;
    }
};

// One player action: a unit bought, the price paid, an island record dropped.
void BuyAction(const std::string& board, int money) {
    WriteBatch::Scope action;
    DataFolder::Write("UnitsSave.json", board);
    Prefs::SetInt("Money", money);
    // Inside the scope this joins the batch and does not write on its own, so money and board
    // cannot part.
    Prefs::Save();
    DataFolder::Delete("randomLevel.json");
}

TEST_F(Batches, WritesOfOneScopeAreReadAtOnceAndReachTheDiskTogetherAtItsEnd) {
    {
        WriteBatch::Scope frame;
        ASSERT_TRUE(DataFolder::Write("UnitsSave.json", "board"));
        {
            // Scopes nest, and only the end of the outermost one commits, so a function with its
            // own scope can be called within a frame.
            WriteBatch::Scope inner;
            ASSERT_TRUE(DataFolder::Write("level.json", "island"));
        }
        EXPECT_EQ(DataFolder::Read("UnitsSave.json"), "board");
        EXPECT_TRUE(DataFolder::Exists("level.json"));
        EXPECT_EQ(Files(), Names{}) << "an inner scope's end commits nothing";
        // The file exists only in the pending batch. The deletion overrides that write, so
        // level.json never appears on the disk.
        ASSERT_TRUE(DataFolder::Delete("level.json"));
        EXPECT_FALSE(DataFolder::Exists("level.json"));
        EXPECT_FALSE(DataFolder::Read("level.json"));
    }
    EXPECT_EQ(Files(), Names{"UnitsSave.json"});
    EXPECT_EQ(Saved("UnitsSave.json"), "board");
    EXPECT_EQ(dir.Names(), Names{"UnitsSave.json"}) << "no record or temporary file is left";
}

TEST_F(Batches, PreferencesChangedInTheFrameRideWithItsFilesAndOnlyThen) {
    // Changed outside of a frame and not saved: the value waits in memory until a frame that
    // writes a file takes it along.
    Prefs::SetInt("Money", 40);
    { WriteBatch::Scope frame; }
    EXPECT_EQ(Files(), Names{}) << "a frame that saves nothing writes nothing";
    {
        WriteBatch::Scope frame;
        DataFolder::Write("level.json", "island");
    }
    EXPECT_EQ(Saved("prefs.json"), R"({"Money":40})");
    const uint64_t before = WriteFaults::Steps();
    {
        WriteBatch::Scope frame;
        DataFolder::Write("level.json", "island 2");
    }
    // Two steps are one temporary file written and renamed. Preferences written again would add
    // steps of their own.
    EXPECT_EQ(WriteFaults::Steps() - before, 2u) << "unchanged preferences are not written again";
}

TEST_F(Batches, AKillAtAnyStepOfACommitLeavesTheFilesBeforeOrAfterIt) {
    const std::string oldPrefs = R"({"Money":100})";
    auto arrange = [&] {
        // Lifts the stop of the pass before; the writes below would not land otherwise.
        WriteFaults::Clear();
        DataFolder::SetRoot(dir.Path());
        Prefs::Open(dir / "prefs.json");
        DataFolder::Write("UnitsSave.json", "old board");
        DataFolder::Write("randomLevel.json", "old island");
        Prefs::SetInt("Money", 100);
        Prefs::Save();
        // Starts the count of steps again, so that step 1 is the first step of the action under
        // test and not one of these preparing writes.
        WriteFaults::Clear();
    };
    arrange();
    BuyAction("new board", 60);
    const uint64_t steps = WriteFaults::Steps();
    ASSERT_GE(steps, 5u) << "record, three files, record removed";

    for (uint64_t stop = 1; stop <= steps; ++stop) {
        SCOPED_TRACE("killed at step " + std::to_string(stop));
        arrange();
        WriteFaults::StopAt(stop);
        BuyAction("new board", 60);
        EXPECT_TRUE(WriteFaults::Stopped());
        Relaunch();
        // The board decides which state to expect, and the preferences and the list of files must
        // then match it. A mixture of old and new fails whichever way the board went.
        const bool after = Saved("UnitsSave.json") == "new board";
        EXPECT_EQ(Saved("UnitsSave.json"), after ? "new board" : "old board");
        EXPECT_EQ(Saved("prefs.json"), after ? R"({"Money":60})" : oldPrefs);
        EXPECT_EQ(Files(), after ? (Names{"UnitsSave.json", "prefs.json"})
                                 : (Names{"UnitsSave.json", "prefs.json", "randomLevel.json"}));
        EXPECT_EQ(Prefs::GetInt("Money"), after ? 60 : 100);
        // Once the record is in place (its temporary file written, then renamed) the
        // commit is as good as done: the relaunch finishes it.
        EXPECT_EQ(after, stop > 2);
    }
}

TEST_F(Batches, AFailedCommitStaysPendingAndLandsWithTheNext) {
    DataFolder::Write("UnitsSave.json", "old board");
    WriteFaults::Clear();
    // A run without faults, only to learn how many steps the commit takes.
    BuyAction("board", 60);
    const uint64_t steps = WriteFaults::Steps();
    for (uint64_t fail = 1; fail <= steps; ++fail) {
        SCOPED_TRACE("failed at step " + std::to_string(fail));
        Relaunch();
        DataFolder::Write("UnitsSave.json", "old board");
        DataFolder::Write("randomLevel.json", "old island");
        WriteFaults::Clear();
        WriteFaults::FailAt(fail);
        {
            LogCapture log;
            BuyAction("board 1", 60);
            EXPECT_TRUE(log.Contains("[storage]"));
        }
        // The disk may hold either state by now, but reads must already answer with the state the
        // failed batch asked for.
        EXPECT_EQ(DataFolder::Read("UnitsSave.json"), "board 1");
        EXPECT_FALSE(DataFolder::Exists("randomLevel.json"));
        {
            // No Clear comes before this frame: FailAt breaks a single step, and later ones go
            // through. The frame names only level.json, yet it must also land the board, the
            // preferences and the deletion still pending.
            WriteBatch::Scope nextFrame;
            DataFolder::Write("level.json", "island");
        }
        EXPECT_EQ(Files(), (Names{"UnitsSave.json", "level.json", "prefs.json"}));
        EXPECT_EQ(Saved("UnitsSave.json"), "board 1");
        EXPECT_EQ(Saved("prefs.json"), R"({"Money":60})");
        EXPECT_EQ(dir.Names().size(), 3u) << "no record or temporary file is left";
    }
}

TEST_F(Batches, ADamagedRecordIsDiscardedAndTheFilesStayAsTheyWere) {
    const std::string whole = EncodeJournal({{"UnitsSave.json", "new board"}, {"prefs.json", "{}"}});
    std::string altered = whole;
    // Changes one letter and keeps the length, so checking sizes alone would not notice it.
    altered[altered.find("new")] = 'N';
    // The last two records are encoded whole, and only a name in them is unacceptable. One such
    // name must discard the entire record, including its harmless prefs.json entry.
    const struct {
        const char* what;
        std::string record;
    } cases[] = {
        {"cut short", whole.substr(0, whole.size() - 5)},
        {"one byte altered", altered},
        {"empty", ""},
        {"not a record", "{\"UnitsSave.json\":\"x\"}"},
        {"a name that leaves the folder", EncodeJournal({{"../outside.json", "x"}, {"prefs.json", "{}"}})},
        {"a hidden name", EncodeJournal({{".hidden", "x"}, {"prefs.json", "{}"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Put("UnitsSave.json", "old board");
        dir.Put("saves.journal", c.record);
        LogCapture log;
        Relaunch();
        EXPECT_TRUE(log.Contains("damaged write-ahead record discarded"));
        EXPECT_EQ(Saved("UnitsSave.json"), "old board");
        // Neither the record nor a prefs.json may be there, which shows that no entry was applied
        // before the damage was noticed.
        EXPECT_EQ(dir.Names(), Names{"UnitsSave.json"});
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "outside.json"));
}

TEST_F(Batches, TheRecordCarriesAnyBytesAndDeletions) {
    // The contents include newlines and a NUL, which the length 20 keeps in the string, and one
    // name holds a space, so the decoder cannot rely on separators. An empty file and a deletion
    // (nullopt) must stay distinct, and the last entry carries the offset of an append.
    const std::vector<JournalEntry> entries = {
        {"UnitsSave.json", std::string("lines\nand\0nul\nW 3 4\n", 20)},
        {"empty", std::string()},
        {"level.json", std::nullopt},
        {"end 0123", "end 0123456789abcdef\n"},
        {"events.jsonl", "A 1 2 3\n", 1234},
    };
    std::optional<std::vector<JournalEntry>> back = DecodeJournal(EncodeJournal(entries));
    // Both assertions must stop the test on failure, because the loop reads through back and
    // indexes it by the size of entries.
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ((*back)[i].name, entries[i].name);
        EXPECT_EQ((*back)[i].contents, entries[i].contents);
        EXPECT_EQ((*back)[i].appendAt, entries[i].appendAt);
    }
}

TEST_F(Batches, NoCutOrChangedRecordIsTakenForAWholeOne) {
    const std::string whole =
        EncodeJournal({{"UnitsSave.json", R"({"levelNumber":0})"}, {"level.json", std::nullopt}});
    // Covers each proper prefix, from no bytes at all to one byte short of the whole.
    for (size_t size = 0; size < whole.size(); ++size)
        EXPECT_FALSE(DecodeJournal(whole.substr(0, size))) << "cut to " << size << " bytes";
    for (size_t at = 0; at < whole.size(); ++at) {
        std::string changed = whole;
        // Flipping one bit always gives a different byte at the same length; for a letter it only
        // swaps the case, as from U to u.
        changed[at] = static_cast<char>(changed[at] ^ 0x20);
        EXPECT_FALSE(DecodeJournal(changed)) << "byte " << at << " changed";
    }
}

TEST_F(Batches, OnTheWriterThreadFramesOnlyHandTheirWritesOverAndTheLastStateLands) {
    WriteBatch::StartWriter();
    // The writer may fall behind and skip boards in between. What counts is that each frame reads
    // its own board at once and that the last one lands.
    for (int i = 0; i < 200; ++i) {
        WriteBatch::Scope frame;
        DataFolder::Write("UnitsSave.json", "board " + std::to_string(i));
        Prefs::SetInt("Money", i);
        EXPECT_EQ(DataFolder::Read("UnitsSave.json"), "board " + std::to_string(i));
    }
    EXPECT_EQ(DataFolder::Read("UnitsSave.json"), "board 199") << "read back before it landed";
    Prefs::Save();
    // Must come before the disk is looked at, since the last batch may still be with the writer
    // until it has stopped.
    WriteBatch::StopWriter();
    EXPECT_EQ(Saved("UnitsSave.json"), "board 199");
    EXPECT_EQ(Saved("prefs.json"), R"({"Money":199})");
    EXPECT_EQ(dir.Names(), (Names{"UnitsSave.json", "prefs.json"}));
}

} // namespace
} // namespace dh
