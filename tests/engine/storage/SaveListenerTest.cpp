#include "engine/storage/SaveListener.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/WriteBatch.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace dh {
namespace {

// The web build copies the data folder out to the browser's storage when told, so a
// call must come after every save that changed the folder and never for one that
// failed (there would be nothing new to copy, and a failed save must not look done).
class SaveListenerCalls : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::SetRoot(dir / "data");
        Prefs::Open(dir / "data" / "prefs.json");
        SetSaveListener([this] { calls.push_back(OnDisk("level") + OnDisk("board")); });
    }
    void TearDown() override { SetSaveListener({}); }

    // What the disk holds, not what reads see of a batch still pending.
    std::string OnDisk(const char* name) const {
        std::ifstream in(dir / "data" / name);
        std::string text;
        return in >> text ? text : "-";
    }

    test::TempDir dir;
    std::vector<std::string> calls; // the level and board files as each call found them
};

TEST_F(SaveListenerCalls, EachCompletedSaveIsToldAfterItLanded) {
    ASSERT_TRUE(DataFolder::Write("level", "1"));
    ASSERT_TRUE(DataFolder::Write("level", "2"));
    Prefs::SetInt("Money", 5);
    ASSERT_TRUE(Prefs::Save());
    ASSERT_TRUE(DataFolder::Delete("level"));
    EXPECT_EQ(calls, (std::vector<std::string>{"1-", "2-", "2-", "--"}));
}

TEST_F(SaveListenerCalls, ABatchIsToldOnceWhenAllOfItLanded) {
    {
        WriteBatch::Scope batch;
        ASSERT_TRUE(DataFolder::Write("level", "3"));
        ASSERT_TRUE(DataFolder::Write("board", "B"));
        EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"3B"}));
}

TEST_F(SaveListenerCalls, FailedSavesAreNotTold) {
    EXPECT_FALSE(DataFolder::Write(".hidden", "x"));
    std::filesystem::create_directories(dir / "data" / "blocked");
    EXPECT_FALSE(DataFolder::Write("blocked", "x")); // a folder stands where the file would go
    Prefs::Open(dir / "missing-folder" / "prefs.json");
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(calls.empty());
}

TEST_F(SaveListenerCalls, AnEmptyListenerStopsTheCalls) {
    SetSaveListener({});
    ASSERT_TRUE(DataFolder::Write("level", "1"));
    EXPECT_TRUE(calls.empty());
}

} // namespace
} // namespace dh
