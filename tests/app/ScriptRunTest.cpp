/*
 * Runs small play scripts through RunScript against real saves in a temporary folder and checks
 * the exit code, the text on stderr and the dumps the scripts write. Play writes the script, runs
 * it and keeps what it said; Dump then reads back a file the script left. The data folder stays
 * for the length of a test, so a second Play continues from the saves of the first, like a
 * relaunch of the game.
 */
#include "app/ScriptRun.h"
#include "engine/storage/Json.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dh {
namespace {

// The script and its dumps share one folder, as a dump's name is taken relative to the script,
// while the saves lie in data/ below it.
class ScriptSession : public ::testing::Test {
protected:
    // Plays `text` as the script "play.txt" on the data folder of this test.
    int Play(const std::string& text) {
        // Overwrites the previous script but leaves data/ alone, which is what makes the next call
        // a new session on the same saves.
        folder.Put("play.txt", text);
        Options options;
        options.script = folder / "play.txt";
        options.dataDir = folder / "data";
        options.seed = 5;
        ::testing::internal::CaptureStderr();
        // Must be followed by GetCapturedStderr before the next capture starts, as GoogleTest
        // allows one stderr capture at a time.
        const int code = RunScript(options);
        said = ::testing::internal::GetCapturedStderr();
        return code;
    }
    // Returns null when the file is missing or is not JSON, so checks on its contents fail.
    Json Dump(const char* name) const {
        std::optional<Json> json = ParseJson(folder.Get(name), name);
        return json ? *json : Json();
    }
    // Grid indices of the occupied cells, in board order.
    static std::vector<int> Occupied(const Json& dump) {
        std::vector<int> cells;
        for (const Json& cell : dump["boat"]["cells"])
            if (!cell["unit"].is_null())
                cells.push_back(cell["index"].get<int>());
        return cells;
    }

    test::TempDir folder;
    // Holds the latest run only; each Play replaces it.
    std::string said; // what the run wrote on stderr
};

TEST_F(ScriptSession, TheFirstPlayAsTheTutorialLeadsItThenAMergeAfterARelaunch) {
    // After the click the script waits for the run to begin before it waits for merge again, so
    // the second wait means the crew's return and not the phase it has just left.
    ASSERT_EQ(Play("# the tutorial's first steps\n"
                   "until merge 600\n"
                   "dump start.json\n"
                   "click StartButton\n"
                   "until run 5\n"
                   "until merge 3000\n"
                   "\n"
                   "click BuyUnit1\n"
                   "frames 15\n"
                   "dump bought.json\n"),
              0)
        << said;
    const Json start = Dump("start.json");
    EXPECT_EQ(start["phase"], "merge");
    EXPECT_TRUE(start["screen"]["buttons"]["StartButton"]["visible"].get<bool>());
    EXPECT_FALSE(start["screen"]["buttons"]["BuyUnit1"]["visible"].get<bool>())
        << "the tutorial shows start alone";

    const Json bought = Dump("bought.json");
    const std::vector<int> crew = Occupied(bought);
    // Also guards crew[0] and crew[1] below.
    ASSERT_EQ(crew.size(), 2u) << "the starter woodcutter and the one bought with its first load";
    // The first load pays for exactly one unit, so nothing is left over.
    EXPECT_EQ(bought["balance"], 0);

    // The board was saved with the purchase; a new session resumes it and merges the pair.
    ASSERT_EQ(Play("until merge 600\n"
                   "drag-cell " +
                   std::to_string(crew[1]) + " " + std::to_string(crew[0]) +
                   "\n"
                   "frames 20\n"
                   "dump merged.json\n"),
              0)
        << said;
    const Json merged = Dump("merged.json");
    ASSERT_EQ(Occupied(merged), std::vector<int>{crew[0]});
    // A cell's grid index is also its place in the array, so crew[0] can be used directly.
    const Json& unit = merged["boat"]["cells"][static_cast<size_t>(crew[0])]["unit"];
    EXPECT_EQ(unit["id"], "1");
    // Two units of id 1 become one unit of the same id, one level above the starter's 0.
    EXPECT_EQ(unit["level"], 1);
    EXPECT_TRUE(merged["screen"]["buttons"]["StartButton"]["visible"].get<bool>())
        << "the tutorial's next step";
}

TEST_F(ScriptSession, AFailedCommandStopsTheSessionWithItsLineNumber) {
    struct Case {
        std::string script;
        const char* says;
    };
    const Case cases[] = {
        // On a first play the tutorial hides every buy button.
        {"until merge 600\n# a comment line counts too\nclick BuyUnit1\ndump never.json\n",
         "play.txt:3: button 'BuyUnit1' is hidden"},
        {"until merge 600\nclick NoSuchButton\n", "play.txt:2: no widget is named 'NoSuchButton'"},
        {"until merge 600\nclick MoneyText\n", "play.txt:2: 'MoneyText' is not a button"},
        {"until merge 600\ndrag-cell 99 0\n", "play.txt:2: the boat has no cell 99"},
        {"until complete 30\n", "play.txt:1: the play did not reach 'complete' within 30 frames"},
        {"frames 5\nfrobnicate\n", "play.txt:2: unknown command 'frobnicate'"},
    };
    // The cases share one data folder, so later ones start from the saves the earlier ones left.
    for (const Case& c : cases) {
        EXPECT_EQ(Play(c.script), 1) << c.script;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "never.json")) << "nothing after the failed line ran";

    // Calls RunScript directly, because Play would create the script file that has to be missing
    // here.
    Options options;
    options.script = folder / "missing.txt";
    options.dataDir = folder / "data";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunScript(options), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot read the script"), std::string::npos);
}

// A script's dumps stay in its folder whatever links the folder holds.
TEST_F(ScriptSession, DumpsThatWouldLandOutsideTheScriptsFolderAreRefused) {
    // Stands for a place the script has no business in; its one file shows by its content whether
    // anything was written through a link.
    test::TempDir outside;
    outside.Put("theirs.json", "keep");
    std::filesystem::create_directory(folder / "real");
    // Three kinds of link: out leads to a folder outside, in leads to a folder inside, and
    // link.json is itself a link to a file outside.
    std::filesystem::create_directory_symlink(outside.Path(), folder / "out");
    std::filesystem::create_directory_symlink(folder / "real", folder / "in");
    std::filesystem::create_symlink(outside / "theirs.json", folder / "link.json");
    struct Case {
        const char* name;
        const char* says; // empty: the dump is written
    };
    // What counts is where the path really ends. in/x.json passes through a link but lands in
    // real/, so it is written; a file that is itself a link is refused as such.
    const Case cases[] = {
        {"out/x.json", "play.txt:2: out/x.json would land outside the script's folder"},
        {"out/theirs.json", "play.txt:2: out/theirs.json would land outside"},
        {"link.json", "play.txt:2: link.json is a link, which is not followed"},
        {"in/x.json", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dump is the second line, hence play.txt:2 in the messages.
        const int code = Play("frames 1\ndump " + std::string(c.name) + "\n");
        if (*c.says) {
            EXPECT_EQ(code, 1);
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
        } else {
            EXPECT_EQ(code, 0) << said;
        }
    }
    // The refused dumps must have created nothing outside and left the existing file as it was.
    EXPECT_EQ(outside.Names(), std::vector<std::string>{"theirs.json"});
    EXPECT_EQ(outside.Get("theirs.json"), "keep");
    // The accepted dump is found under the link's target, which shows that it went through the
    // link.
    EXPECT_TRUE(Dump("real/x.json").is_object());
}

} // namespace
} // namespace dh
