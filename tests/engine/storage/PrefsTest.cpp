/*
 * Checks how the preference store moves between memory and its JSON file: what a save writes, what
 * an open brings back, and what happens to a file that is damaged, too large or unreadable. Prefs
 * is one process-wide store, so a test changes it, saves or not, and opens a path again to see
 * what really came from the disk. Damaged contents are set aside under names starting with
 * prefs.json.damaged, which the tests find by listing the folder. The unreadable cases run in a
 * child process, because they give up privileges.
 */
#include "engine/storage/Prefs.h"
#include "engine/log/Log.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace dh {
namespace {

class PrefsStore : public ::testing::Test {
protected:
    // Opening also drops the values an earlier test left in the shared store, so each test starts
    // empty.
    void SetUp() override { Prefs::Open(file); }
    test::TempDir dir;
    // Must stay declared after dir, because members are initialised in the order of their
    // declaration.
    std::filesystem::path file = dir / "prefs.json";
};

TEST_F(PrefsStore, ValuesSurviveSaveAndReopen) {
    EXPECT_EQ(Prefs::GetInt("Money"), 0);
    EXPECT_EQ(Prefs::GetInt("Money", 7), 7);
    EXPECT_FALSE(Prefs::HasKey("Money"));

    Prefs::SetInt("Money", 150);
    Prefs::SetInt("Money", 250);
    Prefs::SetInt("Level", INT_MAX);
    Prefs::SetInt("boat", INT_MIN);
    // The quote and the newline must be escaped in JSON, and the two bytes beyond ASCII must come
    // back unchanged.
    Prefs::SetInt("odd \"key\"\n\xc3\xa9", -1);
    EXPECT_EQ(Prefs::GetInt("Money"), 250);
    ASSERT_TRUE(Prefs::Save());

    // Empties the memory but is not saved, so the values found after the reopen can only have come
    // from the file.
    Prefs::DeleteAll();
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("Money"), 250);
    EXPECT_EQ(Prefs::GetInt("Level"), INT_MAX);
    EXPECT_EQ(Prefs::GetInt("boat"), INT_MIN);
    EXPECT_EQ(Prefs::GetInt("odd \"key\"\n\xc3\xa9"), -1);
    EXPECT_TRUE(Prefs::HasKey("boat"));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsStore, NothingReachesTheDiskBeforeSave) {
    Prefs::SetInt("Money", 10);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("Money", 20);
    Prefs::SetInt("tutStep", 3);
    // Reopening throws away the unsaved changes: Money falls back from 20 to the saved 10.
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("Money"), 10);
    EXPECT_FALSE(Prefs::HasKey("tutStep"));
}

TEST_F(PrefsStore, DeletionsAreSavedToo) {
    Prefs::SetInt("Money", 10);
    Prefs::SetInt("Level", 2);
    Prefs::SetInt("boat", 1);
    ASSERT_TRUE(Prefs::Save());

    Prefs::DeleteKey("Level");
    // Deleting a key that does not exist must leave the other keys alone.
    Prefs::DeleteKey("never set");
    EXPECT_FALSE(Prefs::HasKey("Level"));
    EXPECT_EQ(Prefs::GetInt("Level"), 0);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Open(file);
    EXPECT_FALSE(Prefs::HasKey("Level"));
    EXPECT_EQ(Prefs::GetInt("boat"), 1);

    Prefs::DeleteAll();
    ASSERT_TRUE(Prefs::Save());
    Prefs::Open(file);
    EXPECT_FALSE(Prefs::HasKey("Money"));
    // Saving an empty store writes an empty object; the file is not removed.
    EXPECT_EQ(dir.Get("prefs.json"), "{}");
}

TEST_F(PrefsStore, AMissingFileGivesAnEmptyStoreAndIsNotCreatedByOpening) {
    Prefs::SetInt("Money", 5);
    LogCapture log;
    Prefs::Open(dir / "absent.json");
    EXPECT_FALSE(Prefs::HasKey("Money"));
    EXPECT_TRUE(log.Contains("[storage]"));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

TEST_F(PrefsStore, DamagedFilesGiveWhatIsUsableAndAreCopiedAsideBeforeTheNextSave) {
    struct Case {
        std::string contents;
        std::vector<std::pair<std::string, int>> kept;
    };
    // In the cases that keep nothing, the text is either no valid JSON or valid JSON whose top
    // level is no object. The explicit length 19 keeps the NUL and the text behind it, 11 + 1 + 7
    // bytes. The last case is judged key by key: 2.0 is a whole number and is taken as 2, while a
    // string, 1.5, a number beyond the range of int, null, an object and an array are dropped.
    const Case cases[] = {
        {"", {}},
        {"not json", {}},
        {"{\"Money\":5", {}},
        {"[1,2]", {}},
        {"{\"Money\":NaN}", {}},
        {"42", {}},
        {"\"Money\"", {}},
        {"null", {}},
        {std::string("{\"Money\":5}\0garbage", 19), {}},
        {R"({"Money":5,"Level":"3","boat":1.5,"Upgrade":99999999999,"tutStep":2.0,"a":null,"b":{},"c":[1]})",
         {{"Money", 5}, {"tutStep", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        dir.Put("prefs.json", c.contents);
        LogCapture log;
        // Set but never saved, so it shows that opening clears the old values even when nothing in
        // the file is usable.
        Prefs::SetInt("stale", 1);
        Prefs::Open(file);
        EXPECT_FALSE(Prefs::HasKey("stale"));
        // The fallback of -1 differs from the kept values, so a key that was lost cannot pass as
        // found.
        for (const auto& [key, value] : c.kept)
            EXPECT_EQ(Prefs::GetInt(key, -1), value) << key;
        for (const char* key : {"Money", "Level", "boat", "Upgrade", "tutStep", "a", "b", "c"}) {
            bool expected = false;
            for (const auto& kept : c.kept)
                expected = expected || kept.first == key;
            EXPECT_EQ(Prefs::HasKey(key), expected) << key;
        }
        EXPECT_TRUE(log.Contains("a copy is kept as prefs.json.damaged"));
        // Opening copies the damaged file and leaves the original in place; only the save below
        // replaces it.
        EXPECT_EQ(dir.Get("prefs.json"), c.contents);
        EXPECT_EQ(dir.Get("prefs.json.damaged"), c.contents);

        Prefs::SetInt("boat", 1);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Open(file);
        EXPECT_EQ(Prefs::GetInt("boat"), 1);
    }
}

TEST_F(PrefsStore, AFileTooLargeToReadIsMovedAsideAndAFreshOneWritten) {
    dir.Put("prefs.json", "{\"Level\":5}");
    // The file grows to 20 MiB but still begins with a readable object, so Level is refused
    // because of the size. Unlike a damaged file, it is moved and not copied.
    std::filesystem::resize_file(file, 20 * 1024 * 1024);
    LogCapture log;
    Prefs::Open(file);
    EXPECT_FALSE(Prefs::HasKey("Level"));
    EXPECT_TRUE(log.Contains("moved aside to prefs.json.damaged"));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json.damaged"});
    EXPECT_EQ(std::filesystem::file_size(dir / "prefs.json.damaged"), 20u * 1024 * 1024);

    Prefs::SetInt("Money", 3);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(dir.Get("prefs.json"), "{\"Money\":3}");
}

TEST_F(PrefsStore, TheLatestFewDamagedCopiesAreKeptEachOnce) {
    // Each new copy takes the plain name and pushes the older ones one number up, so the fourth
    // drops "one". The second "four" equals the newest copy and shifts nothing; otherwise .1 would
    // hold "four" and "two" would be lost.
    const std::vector<std::string> damage = {"one", "two", "three", "four", "four"};
    for (const std::string& d : damage) {
        dir.Put("prefs.json", d);
        Prefs::Open(file);
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"prefs.json", "prefs.json.damaged",
                                                     "prefs.json.damaged.1", "prefs.json.damaged.2"}));
    EXPECT_EQ(dir.Get("prefs.json.damaged"), "four");
    EXPECT_EQ(dir.Get("prefs.json.damaged.1"), "three");
    EXPECT_EQ(dir.Get("prefs.json.damaged.2"), "two");
}

// Each case leaves in place of the file something this process cannot read. The store
// plays on empty, says so, and never writes over it.
TEST_F(PrefsStore, AFileThatCannotBeReadIsNeverReplaced) {
    const std::string progress = "{\"Level\":7,\"Money\":900}";
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so progress is handed in
        // as an argument.
        void (*make)(const std::filesystem::path& file, const std::string& progress);
    };
    // Opening a pipe for reading normally waits for a writer, so a store that just opened the path
    // would hang on the second case.
    const Case cases[] = {
        {"no read permission",
         [](const std::filesystem::path& f, const std::string& p) {
             std::ofstream(f, std::ios::binary) << p;
             std::filesystem::permissions(f, std::filesystem::perms::owner_write);
         }},
        {"a named pipe",
         [](const std::filesystem::path& f, const std::string&) { ::mkfifo(f.c_str(), 0600); }},
        {"a folder",
         [](const std::filesystem::path& f, const std::string&) { std::filesystem::create_directory(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir own;
        const std::filesystem::path f = own / "prefs.json";
        c.make(f, progress);
        // Root may read a file whatever its permission bits say, so the child drops root first,
        // and the test process keeps its own rights. Exit code 2 means that dropping root failed,
        // 1 that the save claimed success or the old Level showed up, and 0 is the expected
        // result.
        EXPECT_EXIT(
            {
                if (!test::DropRoot(own.Path()))
                    std::_Exit(2);
                Prefs::Open(f);
                Prefs::SetInt("Money", 1);
                std::_Exit(Prefs::Save() || Prefs::HasKey("Level") ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "cannot be read; playing on without storing preferences");
        EXPECT_EQ(own.Names(), std::vector<std::string>{"prefs.json"});
        if (std::filesystem::is_regular_file(f)) {
            // Read permission is given back so that the test itself can compare the contents. Only
            // the first case leaves a regular file.
            std::filesystem::permissions(f, std::filesystem::perms::owner_read,
                                         std::filesystem::perm_options::add);
            EXPECT_EQ(own.Get("prefs.json"), progress);
        }
    }
}

} // namespace
} // namespace dh
