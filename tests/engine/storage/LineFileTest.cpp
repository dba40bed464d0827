/*
 * Checks that lines appended to a file land together with the files and preferences of the same
 * batch, in order and once. Most tests drive AppendLines, bare or inside a WriteBatch::Scope, then
 * compare the bytes on disk, read through dir, with what DataFolder and Prefs report. WriteFaults
 * counts the storage steps and breaks one of them, and Relaunch stands for the next start, which
 * finishes or drops what the broken run left. The fault plan and the stores are process-wide, so
 * the order of arranging, arming and acting matters.
 */
#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Journal.h"
#include "engine/storage/LineAppend.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/WriteBatch.h"
#include "engine/storage/WriteFaults.h"
#include "support/DataFolderTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

const LineFile EVENTS{"events.jsonl", "events.old.jsonl", 64, "events"};

// Lines added to a file of the data folder beside the game's saves.
class LineFiles : public test::DataFolderTest {};

// A level won: the progress stored and the win told, in one frame.
void WinAction(int level) {
    // The board, the level and the line are held until this scope ends with the function, and are
    // committed there as one. No Prefs::Save is needed, because a batch that writes files takes
    // changed preferences along.
    WriteBatch::Scope frame;
    DataFolder::Write("UnitsSave.json", "board of " + std::to_string(level));
    Prefs::SetInt("Level", level + 1);
    DataFolder::AppendLines(EVENTS, "won " + std::to_string(level) + "\n");
}

TEST_F(LineFiles, AKillAtAnyStepOfABatchLeavesItsLinesExactlyWhenItsFilesAreThere) {
    auto arrange = [&] {
        WriteFaults::Clear();
        dir.Put("UnitsSave.json", "old board");
        dir.Put("events.jsonl", "started 0\n");
        // Without this, Level would still be 1 from the pass before, and the check for whether the
        // batch landed would be true at every stop.
        std::filesystem::remove(dir / "prefs.json");
        Relaunch();
    };
    arrange();
    WinAction(0);
    // The undisturbed run above gives the number of steps, so the loop can break each one in turn.
    const uint64_t steps = WriteFaults::Steps();
    ASSERT_EQ(dir.Get("events.jsonl"), "started 0\nwon 0\n");
    for (uint64_t stop = 1; stop <= steps; ++stop) {
        SCOPED_TRACE("killed at step " + std::to_string(stop));
        arrange();
        WriteFaults::StopAt(stop);
        WinAction(0);
        Relaunch();
        // Level goes from absent, read as 0, to 1 only through this batch, so it tells which side
        // of the commit the disk is on. The board and the lines must then agree with it.
        const bool after = Prefs::GetInt("Level") == 1;
        EXPECT_EQ(dir.Get("UnitsSave.json"), after ? "board of 0" : "old board");
        EXPECT_EQ(dir.Get("events.jsonl"), after ? "started 0\nwon 0\n" : "started 0\n");
        // Played again after the kill, the win is told once more only where it was lost.
        if (!after)
            WinAction(0);
        EXPECT_EQ(dir.Get("events.jsonl"), "started 0\nwon 0\n");
    }
}

TEST_F(LineFiles, LinesOfBatchesLandInOrderOnceAlsoWhenTheWriterThreadTakesSeveralAsOne) {
    WriteBatch::StartWriter();
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        WriteBatch::Scope frame;
        DataFolder::AppendLines({"log.txt", "log.old.txt", 1 << 20, "log"}, std::to_string(i) + "\n");
        if (i % 3 == 0)
            DataFolder::Write("UnitsSave.json", "board " + std::to_string(i));
        expected += std::to_string(i) + "\n";
        EXPECT_EQ(DataFolder::Read("log.txt"), expected) << "read back before it landed";
    }
    // The disk is compared only after the writer has stopped, since until then lines may still be
    // on their way. The last i divisible by 3 is 39, hence the final board.
    WriteBatch::StopWriter();
    EXPECT_EQ(dir.Get("log.txt"), expected);
    EXPECT_EQ(dir.Get("UnitsSave.json"), "board 39");
}

TEST_F(LineFiles, AFailedBatchKeepsItsLinesForTheNextTryAndTellsThemOnce) {
    const uint64_t renameOfTheBoard = 4; // the record written and renamed, the board written
    WriteFaults::FailAt(renameOfTheBoard);
    {
        LogCapture log;
        WinAction(0);
        EXPECT_TRUE(log.Contains("[storage]"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "events.jsonl")) << "no line without its files";
    // The line of the failed batch is still pending and goes out ahead of this one, while the
    // older board is simply replaced by the newer.
    WinAction(1);
    EXPECT_EQ(dir.Get("events.jsonl"), "won 0\nwon 1\n");
    EXPECT_EQ(dir.Get("UnitsSave.json"), "board of 1");
}

TEST_F(LineFiles, AFullFileIsSetAsideBeforeTheLinesThatWouldOverfillIt) {
    // With its newline the file holds 61 bytes. Adding the 5 bytes of the new line would make 66,
    // over the limit of 64 in EVENTS, so the old contents move away first.
    const std::string full(60, 'x');
    dir.Put("events.jsonl", full + "\n");
    DataFolder::AppendLines(EVENTS, "next\n");
    EXPECT_EQ(dir.Get("events.old.jsonl"), full + "\n");
    EXPECT_EQ(dir.Get("events.jsonl"), "next\n");
}

TEST_F(LineFiles, ALineReplayedAfterACrashLeavesTheFileAsOneWriteWould) {
    struct Case {
        const char* what;
        std::string found; // the file as the relaunch finds it
        std::string after; // with the record's line at offset 6 replayed
    };
    // Offset 6 is the length of "first\n". A file that is longer is cut back to 6 before the line
    // goes in, so a whole or half-written copy is not doubled. A file that is shorter, like the 3
    // bytes of "fir", keeps what it has and gets a newline, so the new line does not run into the
    // torn one.
    const Case cases[] = {
        {"the line never written", "first\n", "first\nsecond\n"},
        {"the line written", "first\nsecond\n", "first\nsecond\n"},
        {"half the line written", "first\nsec", "first\nsecond\n"},
        {"earlier lines lost to a power loss", "fir", "fir\nsecond\n"},
        {"no file at all", "", "second\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir / "events.jsonl");
        if (!c.found.empty())
            dir.Put("events.jsonl", c.found);
        dir.Put("saves.journal",
                EncodeJournal({{"UnitsSave.json", "board"}, {"events.jsonl", "second\n", 6}}));
        Relaunch();
        EXPECT_EQ(dir.Get("events.jsonl"), c.after);
        EXPECT_EQ(dir.Get("UnitsSave.json"), "board");
        EXPECT_FALSE(std::filesystem::exists(dir / "saves.journal"));
    }
}

TEST_F(LineFiles, LinesWaitForTheirFlushUntilTheAppIsToldItMayBeKilled) {
    DataFolder::AppendLines(EVENTS, "one\n");
    std::optional<double> due = SecondsUntilAppendFlush();
    // An empty optional means that no flush is due, so this must hold before the value is read
    // below.
    ASSERT_TRUE(due);
    EXPECT_GT(*due, 0.0);
    EXPECT_LE(*due, APPEND_FLUSH_SECONDS);
    WriteBatch::Drain();
    EXPECT_FALSE(SecondsUntilAppendFlush());
    EXPECT_EQ(dir.Get("events.jsonl"), "one\n");
}

} // namespace
} // namespace dh
