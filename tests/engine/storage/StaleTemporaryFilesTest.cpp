#include "engine/storage/StaleTemporaryFiles.h"
#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace dh {
namespace {

using Names = std::vector<std::string>;

// The id of a process that has come and gone.
pid_t DeadProcess() {
    pid_t child = ::fork();
    if (child == 0)
        std::_Exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(StaleTemporaryFiles, OnlyOurOwnPatternFromWritersThatAreGoneIsRemoved) {
    test::TempDir dir;
    const std::string dead = std::to_string(DeadProcess());
    const std::string self = std::to_string(::getpid());
    const std::string alive = std::to_string(::getppid());
    struct Case {
        std::string name;
        bool removed;
    };
    const std::vector<Case> cases = {
        {".UnitsSave.json." + dead + ".0.tmp", true},
        {".prefs.json." + dead + ".17.tmp", true},
        {".saves.journal." + dead + ".3.tmp", true},
        {".level.json." + self + ".2.tmp", true},
        {".level.json." + alive + ".2.tmp", false}, // a writer still at work
        {"UnitsSave.json", false},
        {"prefs.json.damaged", false},
        {".hidden", false},
        {"." + dead + ".0.tmp", false},                 // no file name
        {".level.json." + dead + ".tmp", false},        // no counter
        {".level.json.x" + dead + ".0.tmp", false},     // not a process id
        {"level.json." + dead + ".0.tmp", false},       // no leading dot
        {".level.json." + dead + ".0.tmp.keep", false}, // not ending in .tmp
        {".level.json.-" + dead + ".0.tmp", false},     // a sign is no digit
    };
    Names kept;
    for (const Case& c : cases) {
        dir.Put(c.name, "half a save");
        if (!c.removed)
            kept.push_back(c.name);
    }
    // A link of that pattern is not ours to follow or remove.
    const std::string link = ".UnitsSave.json." + dead + ".1.tmp";
    std::filesystem::create_symlink(dir / "UnitsSave.json", dir / link);
    kept.push_back(link);
    std::sort(kept.begin(), kept.end());

    LogCapture log;
    RemoveStaleTemporaryFiles(dir.Path());
    EXPECT_EQ(dir.Names(), kept);
    EXPECT_TRUE(log.Contains("removed 4 temporary files left by a write that never finished"));
    EXPECT_EQ(dir.Get("UnitsSave.json"), "half a save");
}

TEST(StaleTemporaryFiles, AStartUpOfTheDataFolderClearsThem) {
    test::TempDir dir;
    const std::string dead = std::to_string(DeadProcess());
    for (int i = 0; i < 50; ++i)
        dir.Put(".UnitsSave.json." + dead + "." + std::to_string(i) + ".tmp", "{");
    dir.Put("UnitsSave.json", "{}");
    DataFolder::SetRoot(dir.Path());
    EXPECT_EQ(dir.Names(), Names{"UnitsSave.json"});
}

} // namespace
} // namespace dh
