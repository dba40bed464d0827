/*
 * Checks the folder of save files against the real file system, inside a temporary directory.
 * DataFolder is used through static calls and keeps its root between them, so the fixture sets the
 * root before each test. The tests go from plain writing and reading through failing writes, odd
 * file types and unreadable files to refused names, and several end by listing the folder to show
 * that nothing extra was left. The last test chooses the folder itself from the command line and
 * the environment.
 */
#include "engine/storage/DataFolder.h"
#include "engine/log/Log.h"
#include "engine/storage/FileIo.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dh {
namespace {

using Names = std::vector<std::string>;

class DataFolderFiles : public ::testing::Test {
protected:
    void SetUp() override { DataFolder::SetRoot(root); }
    // Declared before root, which is built from it. The root lies two levels down, so a file that
    // escapes upwards by a level or two would show in a listing here.
    test::TempDir dir;
    std::filesystem::path root = dir / "saves" / "deckhands";
};

TEST_F(DataFolderFiles, SetRootCreatesTheMissingFolder) {
    EXPECT_EQ(DataFolder::Root(), root);
    EXPECT_TRUE(std::filesystem::is_directory(root));
}

TEST_F(DataFolderFiles, FilesRoundTripWhole) {
    // The explicit length 5 keeps the zero byte inside the string. "short" follows the 200000
    // bytes, so a write that left the tail of a longer old file in place would be noticed.
    const std::string contents[] = {"{\"levelNumber\":1}", "", std::string("a\0b\xff\n", 5),
                                    std::string(200000, 'x'), "short"};
    for (const std::string& c : contents) {
        ASSERT_TRUE(DataFolder::Write("level.json", c));
        EXPECT_EQ(DataFolder::Read("level.json"), c);
    }
    EXPECT_TRUE(DataFolder::Exists("level.json"));
    EXPECT_TRUE(DataFolder::Delete("level.json"));
    EXPECT_FALSE(DataFolder::Exists("level.json"));
}

TEST_F(DataFolderFiles, MissingFilesAreQuietAndDeletingOneSucceeds) {
    LogCapture log;
    EXPECT_FALSE(DataFolder::Read("UnitsSave.json"));
    EXPECT_FALSE(DataFolder::Exists("UnitsSave.json"));
    EXPECT_TRUE(DataFolder::Delete("UnitsSave.json"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataFolderFiles, WritesLeaveNoTemporaryFilesBehind) {
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(DataFolder::Write("UnitsSave.json", std::to_string(i)));
        ASSERT_TRUE(DataFolder::Write("level.json", std::to_string(i)));
    }
    EXPECT_EQ(dir.Names("saves/deckhands"), (Names{"UnitsSave.json", "level.json"}));
    EXPECT_EQ(DataFolder::Read("UnitsSave.json"), "4");
}

TEST_F(DataFolderFiles, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(DataFolder::Write("level.json", "old"));
    {
        LogCapture log;
        EXPECT_FALSE(DataFolder::Write("level.json", std::string(MAX_FILE_BYTES + 1, 'x')));
        EXPECT_TRUE(log.Contains("[storage]"));
    }
    // A folder in the way makes the final rename fail, after the temporary file is written.
    std::filesystem::create_directory(root / "UnitsSave.json");
    // The file inside shows afterwards that the folder was neither emptied nor replaced.
    dir.Put("saves/deckhands/UnitsSave.json/inside", "kept");
    {
        LogCapture log;
        EXPECT_FALSE(DataFolder::Write("UnitsSave.json", "new"));
        EXPECT_TRUE(log.Contains("[storage]"));
    }
    EXPECT_EQ(dir.Get("saves/deckhands/UnitsSave.json/inside"), "kept");
    EXPECT_EQ(DataFolder::Read("level.json"), "old");
    EXPECT_EQ(dir.Names("saves/deckhands"), (Names{"UnitsSave.json", "level.json"}));
}

TEST_F(DataFolderFiles, AWriteIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    ASSERT_TRUE(DataFolder::Write("level.json", "old"));
    ::chmod(root.c_str(), 0500);
    // A privileged user may write whatever the mode bits say, so the failure could not be
    // provoked. The mode is put back on this path too.
    if (::access(root.c_str(), W_OK) == 0) {
        ::chmod(root.c_str(), 0700);
        GTEST_SKIP() << "running with the right to write anywhere";
    }
    EXPECT_FALSE(DataFolder::Write("level.json", "new"));
    ::chmod(root.c_str(), 0700);
    EXPECT_EQ(DataFolder::Read("level.json"), "old");
    EXPECT_EQ(dir.Names("saves/deckhands"), Names{"level.json"});
}

TEST_F(DataFolderFiles, ThingsThatAreNotSmallRegularFilesAreNotRead) {
    dir.Put("saves/deckhands/big.json", "{}");
    std::filesystem::resize_file(root / "big.json", MAX_FILE_BYTES + 1);
    std::filesystem::create_directory(root / "folder.json");
    // A plain blocking open of a FIFO for reading waits for a writer, and there is none here, so a
    // read that opened it that way would hang instead of failing.
    ASSERT_EQ(::mkfifo((root / "fifo.json").c_str(), 0600), 0);
    for (const char* name : {"big.json", "folder.json", "fifo.json"}) {
        LogCapture log;
        EXPECT_FALSE(DataFolder::Read(name)) << name;
        EXPECT_TRUE(log.Contains("[storage]")) << name;
    }
    EXPECT_FALSE(DataFolder::Exists("folder.json"));
    EXPECT_FALSE(DataFolder::Delete("folder.json"));
}

// Whether or not the game read it first, a file it cannot read is neither written over
// nor removed.
TEST_F(DataFolderFiles, AFileThatCannotBeReadIsNeitherReplacedNorRemoved) {
    for (const char* name : {"UnitsSave.json", "randomLevel.json"}) {
        dir.Put("saves/deckhands/" + std::string(name), "progress");
        std::filesystem::permissions(root / name, std::filesystem::perms::owner_write);
    }
    // The block runs in a child process, so giving up root there leaves the test's own rights
    // alone. Exit code 2 means the rights could not be dropped, 1 that a check failed.
    // UnitsSave.json is read first and randomLevel.json is not, which covers both paths. _Exit
    // skips destructors, so the child does not clean up a directory its parent still uses.
    EXPECT_EXIT(
        {
            if (!test::DropRoot(dir.Path()))
                std::_Exit(2);
            bool unreadable = DataFolder::ReadChecked("UnitsSave.json").state == FileState::Unreadable;
            bool kept = true;
            for (const char* name : {"UnitsSave.json", "randomLevel.json"})
                kept = kept && !DataFolder::Write(name, "fresh") && !DataFolder::Delete(name);
            std::_Exit(unreadable && kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "randomLevel.json: could not be read, so it is never replaced");
    for (const char* name : {"UnitsSave.json", "randomLevel.json"}) {
        std::filesystem::permissions(root / name, std::filesystem::perms::owner_read,
                                     std::filesystem::perm_options::add);
        EXPECT_EQ(DataFolder::Read(name), "progress") << name;
    }
    EXPECT_EQ(dir.Names("saves/deckhands"), (Names{"UnitsSave.json", "randomLevel.json"}));
}

TEST_F(DataFolderFiles, NamesThatCouldLeaveTheFolderAreRefused) {
    // The explicit length matters in the entry with a zero byte: as a C string it would end after
    // "a" and no longer test that byte.
    const std::string refused[] = {
        "",     ".",           "..",   ".hidden", "../level.json",        "a/b",
        "sub/", "/etc/passwd", "a\\b", "..\\x",   std::string("a\0b", 3), "./x.json"};
    for (const std::string& name : refused) {
        SCOPED_TRACE(PrintableName(name));
        LogCapture log;
        EXPECT_FALSE(DataFolder::Write(name, "x"));
        EXPECT_FALSE(DataFolder::Read(name));
        EXPECT_FALSE(DataFolder::Exists(name));
        EXPECT_FALSE(DataFolder::Delete(name));
        // One line for each of the four calls above, the read and the existence check included.
        EXPECT_EQ(log.Lines().size(), 4u);
        EXPECT_TRUE(log.Contains("refused file name"));
    }
    EXPECT_EQ(dir.Names("saves/deckhands"), Names{});
    EXPECT_EQ(dir.Names(), Names{"saves"});

    // Two dots inside a name, a space, a leading dash and a UTF-8 letter cannot lead out of the
    // folder, so these names are accepted.
    for (const char* name : {"level.json", "a..b", "with space", "\xc3\xbcnit", "-dash", "UnitsSave"}) {
        EXPECT_TRUE(DataFolder::Write(name, name)) << name;
        EXPECT_EQ(DataFolder::Read(name), name);
    }
}

// Holds one environment variable for the length of a scope: the constructor keeps its value, Set
// changes or unsets it, and the destructor puts the old state back, so tests later in the same
// process do not see the change.
class Environment {
public:
    explicit Environment(const char* n) : name(n) {
        // Copied into a string, since the text getenv points to may change with a later setenv.
        if (const char* v = std::getenv(n))
            saved = v;
    }
    ~Environment() { Set(saved); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    void Set(const std::optional<std::string>& value) const {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> saved;
};

TEST(ResolveDataFolder, CommandLineThenXdgThenHomeThenWorkingFolder) {
    using Opt = std::optional<std::string>;
    struct Case {
        std::optional<std::filesystem::path> commandLine;
        Opt xdg, home;
        std::filesystem::path expected;
    };
    // An empty command line or variable counts as absent. A relative XDG path is passed over in
    // favour of HOME, while a relative path on the command line is taken as given. With neither
    // variable usable, the result is relative to the working folder.
    const Case cases[] = {
        {"/given", "/xdg", "/home/u", "/given"},
        {"relative/given", "/xdg", "/home/u", "relative/given"},
        {"", "/xdg", "/home/u", "/xdg/deckhands"},
        {std::nullopt, "/xdg", "/home/u", "/xdg/deckhands"},
        {std::nullopt, "relative", "/home/u", "/home/u/.local/share/deckhands"},
        {std::nullopt, "", "/home/u", "/home/u/.local/share/deckhands"},
        {std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/deckhands"},
        {std::nullopt, std::nullopt, "", "deckhands-data"},
        {std::nullopt, std::nullopt, std::nullopt, "deckhands-data"},
    };
    Environment xdg("XDG_DATA_HOME"), home("HOME");
    for (const Case& c : cases) {
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(ResolveDataFolder(c.commandLine), c.expected)
            << c.commandLine.value_or("(none)") << " " << c.xdg.value_or("(unset)") << " "
            << c.home.value_or("(unset)");
    }
}

} // namespace
} // namespace dh
