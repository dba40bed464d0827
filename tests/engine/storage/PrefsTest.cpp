#include "engine/storage/Prefs.h"
#include "engine/log/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace dh {
namespace {

class PrefsStore : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Open(file); }
    test::TempDir dir;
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
    Prefs::SetInt("odd \"key\"\n\xc3\xa9", -1);
    EXPECT_EQ(Prefs::GetInt("Money"), 250);
    ASSERT_TRUE(Prefs::Save());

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

TEST_F(PrefsStore, DamagedFilesGiveWhatIsUsableAndStayUntilTheNextSave) {
    struct Case {
        std::string contents;
        std::vector<std::pair<std::string, int>> kept;
    };
    const Case cases[] = {
        {"", {}},
        {"not json", {}},
        {"{\"Money\":5", {}},
        {"[1,2]", {}},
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
        Prefs::SetInt("stale", 1);
        Prefs::Open(file);
        EXPECT_FALSE(Prefs::HasKey("stale"));
        for (const auto& [key, value] : c.kept)
            EXPECT_EQ(Prefs::GetInt(key, -1), value) << key;
        for (const char* key : {"Money", "Level", "boat", "Upgrade", "tutStep", "a", "b", "c"}) {
            bool expected = false;
            for (const auto& kept : c.kept)
                expected = expected || kept.first == key;
            EXPECT_EQ(Prefs::HasKey(key), expected) << key;
        }
        EXPECT_TRUE(log.Contains("[storage]"));
        EXPECT_EQ(dir.Get("prefs.json"), c.contents);

        Prefs::SetInt("boat", 1);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Open(file);
        EXPECT_EQ(Prefs::GetInt("boat"), 1);
    }
}

} // namespace
} // namespace dh
