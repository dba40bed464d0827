/*
 * Checks how script text becomes commands, without playing anything. ParseScriptLine turns one
 * line into a command, an error, or neither for a line with nothing to do. ParseScript does this
 * for a whole text, numbers the lines from 1 and gives back either the commands or the first
 * error. The tables pair a line with the expected fields or with a part of the error message.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

#include <string>

namespace dh {
namespace {

using Kind = ScriptCommand::Kind;

// Fields a command does not use are expected at their defaults, so a value that slips into the
// wrong field is noticed.
TEST(ScriptLine, EveryCommandWithItsValues) {
    struct Case {
        const char* line;
        Kind kind;
        // The length for frames and drag, and the limit for until; a drag without a count takes
        // PlayerHand::DRAG_FRAMES.
        int frames;
        Vec2 from, to;
        int fromCell, toCell;
        const char* name;
        // Compared for until alone; in the other rows Merge is just a filler.
        PlayStage stage;
    };
    const Case cases[] = {
        {"frames 30", Kind::Frames, 30, {}, {}, 0, 0, "", PlayStage::Merge},
        {"tap 540 960.5", Kind::Tap, 0, {540.0f, 960.5f}, {}, 0, 0, "", PlayStage::Merge},
        // Off the screen is still a place a finger can be fed.
        {"tap -3 0", Kind::Tap, 0, {-3.0f, 0.0f}, {}, 0, 0, "", PlayStage::Merge},
        {"drag 1 2 3 4", Kind::Drag, PlayerHand::DRAG_FRAMES, {1, 2}, {3, 4}, 0, 0, "", PlayStage::Merge},
        {"drag 1 2 3 4 20", Kind::Drag, 20, {1, 2}, {3, 4}, 0, 0, "", PlayStage::Merge},
        {"drag-cell 2 0", Kind::DragCell, 0, {}, {}, 2, 0, "", PlayStage::Merge},
        {"click StartButton", Kind::Click, 0, {}, {}, 0, 0, "StartButton", PlayStage::Merge},
        {"until run 5", Kind::Until, 5, {}, {}, 0, 0, "", PlayStage::Run},
        {"until complete 9000", Kind::Until, 9000, {}, {}, 0, 0, "", PlayStage::Complete},
        {"until lost 1", Kind::Until, 1, {}, {}, 0, 0, "", PlayStage::Lost},
        {"dump state.json", Kind::Dump, 0, {}, {}, 0, 0, "state.json", PlayStage::Merge},
        {"shot board.png", Kind::Shot, 0, {}, {}, 0, 0, "board.png", PlayStage::Merge},
        {"dump dumps/after-merge.json",
         Kind::Dump,
         0,
         {},
         {},
         0,
         0,
         "dumps/after-merge.json",
         PlayStage::Merge},
        // Spacing is free: tabs, runs of spaces, a carriage return from another system.
        {"  \tuntil\t merge   600 \r", Kind::Until, 600, {}, {}, 0, 0, "", PlayStage::Merge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The parser cannot know where the line stands, so the caller passes the number, and the
        // command has to carry it for later messages.
        ParsedScriptLine parsed = ParseScriptLine(c.line, 7);
        ASSERT_EQ(parsed.error, "");
        // Must hold before the command is dereferenced below.
        ASSERT_TRUE(parsed.command);
        const ScriptCommand& command = *parsed.command;
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.line, 7);
        EXPECT_EQ(command.frames, c.frames);
        EXPECT_EQ(command.from.x, c.from.x);
        EXPECT_EQ(command.from.y, c.from.y);
        EXPECT_EQ(command.to.x, c.to.x);
        EXPECT_EQ(command.to.y, c.to.y);
        EXPECT_EQ(command.fromCell, c.fromCell);
        EXPECT_EQ(command.toCell, c.toCell);
        EXPECT_EQ(command.name, c.name);
        if (c.kind == Kind::Until) {
            EXPECT_EQ(command.stage, c.stage);
        }
    }
}

TEST(ScriptLine, BlankLinesAndCommentsAreNoCommand) {
    // Nothing after the # is read, not even the words that would make a valid command.
    for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented, with frames 5 inside", "#"}) {
        ParsedScriptLine parsed = ParseScriptLine(line, 1);
        // Both are empty: the line is neither an error nor a command, and a caller has to handle
        // this third outcome.
        EXPECT_EQ(parsed.error, "") << line;
        EXPECT_FALSE(parsed.command) << line;
    }
}

TEST(ScriptLine, MalformedLinesSayWhatWasExpected) {
    struct Case {
        const char* line;
        const char* says; // a part of the message
    };
    // Command words are matched with their case. Counts must be whole and at least 1, cell numbers
    // must not be negative, and coordinates must be finite, so nan and inf are refused although
    // common number parsers take them. Extra words are errors, which is also why a name cannot
    // contain a space. File paths must be relative and may not climb out with "..", even from
    // within a subfolder. The stage loading cannot be waited for.
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"Frames 3", "unknown command 'Frames'"},
        {"frames", "frames N"},
        {"frames 0", "frames N"},
        {"frames -2", "frames N"},
        {"frames 2.5", "frames N"},
        {"frames 10 20", "frames N"},
        {"frames 99999999999", "frames N"},
        {"tap 10", "tap X Y"},
        {"tap 10 y", "tap X Y"},
        {"tap nan 3", "tap X Y"},
        {"tap inf 3", "tap X Y"},
        {"tap 1 2 3", "tap X Y"},
        {"drag 1 2 3", "drag X1 Y1 X2 Y2"},
        {"drag 1 2 3 4 0", "drag X1 Y1 X2 Y2"},
        {"drag 1 2 3 4 5 6", "drag X1 Y1 X2 Y2"},
        {"drag-cell 1", "drag-cell I J"},
        {"drag-cell -1 2", "drag-cell I J"},
        {"drag-cell one two", "drag-cell I J"},
        {"click", "click NAME"},
        {"click Start Button", "click NAME"},
        {"until merge", "until merge|run|complete|lost"},
        {"until won 100", "until merge|run|complete|lost"},
        {"until loading 100", "until merge|run|complete|lost"},
        {"until merge 0", "until merge|run|complete|lost"},
        {"dump", "dump FILE"},
        {"dump /tmp/state.json", "dump FILE"},
        {"dump ../state.json", "dump FILE"},
        {"dump dumps/../../state.json", "dump FILE"},
        {"dump a.json b.json", "dump FILE"},
        {"shot ../board.png", "shot FILE.png"},
    };
    for (const Case& c : cases) {
        ParsedScriptLine parsed = ParseScriptLine(c.line, 3);
        EXPECT_FALSE(parsed.command) << c.line;
        // The expected text is the command's usage, so whoever wrote the line learns the right
        // form and not just that it was wrong.
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << c.line << ": " << parsed.error;
    }
}

TEST(Script, CommandsKeepTheirLineNumbersAndTheFirstBadLineStopsTheParse) {
    ParsedScript good = ParseScript("# a session\n\nuntil merge 600\r\nclick StartButton\nframes 3");
    ASSERT_EQ(good.error, "");
    ASSERT_EQ(good.commands.size(), 3u);
    EXPECT_EQ(good.commands[0].line, 3);
    EXPECT_EQ(good.commands[1].line, 4);
    EXPECT_EQ(good.commands[2].line, 5);

    ParsedScript bad = ParseScript("frames 1\nframes 2\nframes two\nframes 4\nbogus\n");
    EXPECT_EQ(bad.errorLine, 3);
    EXPECT_NE(bad.error, "");
    // The two good lines before the error are dropped as well, so a script with a mistake cannot
    // be played halfway.
    EXPECT_TRUE(bad.commands.empty()) << "nothing of a bad script is played";

    // An empty script is valid and simply has no commands.
    EXPECT_TRUE(ParseScript("").commands.empty());
    EXPECT_EQ(ParseScript("").error, "");
}

} // namespace
} // namespace dh
