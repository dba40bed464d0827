#include "engine/storage/SaveListener.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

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
        SetSaveListener([this] { calls.push_back(DataFolder::Read("level").value_or("-")); });
    }
    void TearDown() override { SetSaveListener({}); }

    test::TempDir dir;
    std::vector<std::string> calls; // the level file as each call saw it
};

TEST_F(SaveListenerCalls, EachCompletedSaveIsToldAfterItLanded) {
    ASSERT_TRUE(DataFolder::Write("level", "1"));
    ASSERT_TRUE(DataFolder::Write("level", "2"));
    Prefs::SetInt("Money", 5);
    ASSERT_TRUE(Prefs::Save());
    ASSERT_TRUE(DataFolder::Delete("level"));
    EXPECT_EQ(calls, (std::vector<std::string>{"1", "2", "2", "-"}));
}

TEST_F(SaveListenerCalls, SavesThatChangeNothingOrFailAreNotTold) {
    EXPECT_TRUE(DataFolder::Delete("level")); // nothing there to delete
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
