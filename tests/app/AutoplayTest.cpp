#include "app/AutoplayRun.h"
#include "app/BalanceReport.h"
#include "engine/storage/Prefs.h"
#include "game/board/MergeManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SaveKeys.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace dh {
namespace {

constexpr int MIN_RUNS = 3;
constexpr int MAX_RUNS = 8;
constexpr int NEWS_EVERY = 5;    // levels: no five in a row without something new
constexpr int NEWS_THROUGH = 40; // the last level held to that
constexpr int MAX_BALANCE_PER_DEAREST_PURCHASE = 3;
constexpr int LAST_BOAT_FROM = 30; // the first level that may end on the last boat

// The autoplay's lines as the command prints them.
AutoplayLines Into(std::string& text) {
    return [&text](const std::string& line) { text += line + '\n'; };
}

// The first level at which the boat was at least `boat` when the level was cleared; -1 if none.
int FirstLevelWithBoat(const AutoplayReport& report, int boat) {
    for (const AutoplayLevel& level : report.levels)
        if (level.boat >= boat)
            return level.level;
    return -1;
}

int FirstLevelBuying(const AutoplayReport& report, const std::string& kind) {
    for (const AutoplayLevel& level : report.levels)
        if (level.bought.contains(kind))
            return level.level;
    return -1;
}

struct BalancePlay {
    uint64_t seed = 1;
    int levels = 0; // played from a fresh install
};

void PrintTo(const BalancePlay& play, std::ostream* out) {
    *out << "seed " << play.seed << ", " << play.levels << " levels";
}

class AutoplayBalance : public test::GameFixture, public ::testing::WithParamInterface<BalancePlay> {};

// From a fresh install, as a player who buys what helps, merges and presses start: every
// island takes a few runs, not one and not a slog; each unit kind is met as soon as it is on
// offer, bigger boats keep coming, something new turns up every few levels and the next
// purchase stays in sight.
TEST_P(AutoplayBalance, AFreshInstallKeepsAFreshGoalInFrontOfThePlayer) {
    Launch(GetParam().seed);
    const int handMade = static_cast<int>(LevelManager::Instance()->levelsPrefabs.size());
    std::string lines;
    const AutoplayReport report = PlayAutoplay(*scene, GetParam().levels, Into(lines));
    SCOPED_TRACE(lines);
    ASSERT_EQ(report.failure, "");
    ASSERT_EQ(static_cast<int>(report.levels.size()), GetParam().levels);

    const std::vector<std::vector<std::string>> news = WhatIsNew(report);
    int lastNews = 0;
    for (const AutoplayLevel& level : report.levels) {
        SCOPED_TRACE("level " + std::to_string(level.level) + " on " + level.island);
        EXPECT_EQ(level.level, &level - report.levels.data()) << "levels follow one another";
        EXPECT_EQ(level.island.starts_with("hand-made "), level.level < handMade);
        EXPECT_GE(level.runs, MIN_RUNS);
        EXPECT_LE(level.runs, MAX_RUNS);
        EXPECT_EQ(level.losses, 0);
        EXPECT_LE(level.startBalance, MAX_BALANCE_PER_DEAREST_PURCHASE * level.dearestPurchase)
            << "money piles up with nothing to buy";
        if (!news[static_cast<size_t>(level.level)].empty())
            lastNews = level.level;
        if (level.level <= NEWS_THROUGH) {
            EXPECT_LT(level.level - lastNews, NEWS_EVERY) << "nothing new for too long";
        }
    }

    // Woodcutters from the start, miners from the second level on, melee soldiers with the
    // third boat (level 2) and gun soldiers with the fourth: each bought in the level it
    // comes on offer or the next.
    EXPECT_EQ(FirstLevelBuying(report, "1"), 0);
    EXPECT_EQ(FirstLevelBuying(report, "2"), 1);
    const int thirdBoat = FirstLevelWithBoat(report, 2);
    const int fourthBoat = FirstLevelWithBoat(report, 3);
    ASSERT_GE(thirdBoat, 0);
    ASSERT_GE(fourthBoat, 0);
    for (const auto& [kind, from] : {std::pair<std::string, int>{"3", thirdBoat}, {"4", fourthBoat}}) {
        SCOPED_TRACE("kind " + kind);
        const int first = FirstLevelBuying(report, kind);
        EXPECT_GE(first, from);
        EXPECT_LE(first, from + 1);
    }
    const int secondBoat = FirstLevelWithBoat(report, 1);
    EXPECT_GE(secondBoat, 0);
    EXPECT_LE(secondBoat, 2) << "the second boat by the third level";
    const int lastBoat = static_cast<int>(MergeManager::Instance()->boatsPrefabs.size()) - 1;
    const int lastBoatAt = FirstLevelWithBoat(report, lastBoat);
    EXPECT_TRUE(lastBoatAt == -1 || lastBoatAt >= LAST_BOAT_FROM)
        << "the last boat is a goal for much later, not level " << lastBoatAt;
}

TEST(BalanceNews, EachLevelListsWhatThePlayerMeetsForTheFirstTime) {
    AutoplayReport report;
    AutoplayLevel first;
    first.bought = {{"1", 2}};
    first.topLevels = {{"1", 1}};
    first.resources = {"TreePine"};
    AutoplayLevel second = first;
    second.level = 1;
    second.bought = {{"1", 1}, {"2", 1}};
    second.topLevels = {{"1", 2}, {"2", 0}};
    second.resources = {"TreePine", "RockSmall"};
    second.enemies = {"Pirate"};
    second.boat = 1;
    AutoplayLevel third = second;
    third.level = 2;
    report.levels = {first, second, third};
    const std::vector<std::vector<std::string>> news = WhatIsNew(report);
    ASSERT_EQ(news.size(), 3u);
    EXPECT_EQ(news[0], (std::vector<std::string>{"kind 1", "boat 0", "TreePine"}));
    EXPECT_EQ(news[1],
              (std::vector<std::string>{"kind 2", "kind 1 level 3", "boat 1", "RockSmall", "Pirate"}));
    EXPECT_TRUE(news[2].empty()) << "the same again is nothing new";
}

std::string SeedName(const ::testing::TestParamInfo<BalancePlay>& info) {
    return "Seed" + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(FifteenLevels, AutoplayBalance,
                         ::testing::Values(BalancePlay{1, 15}, BalancePlay{2, 15}), SeedName);
// The whole of the pacing, run by `make test-balance`: a few minutes, too long for the suite.
INSTANTIATE_TEST_SUITE_P(DISABLED_SixtyLevels, AutoplayBalance,
                         ::testing::Values(BalancePlay{1, 60}, BalancePlay{2, 60}, BalancePlay{3, 60}),
                         SeedName);

class AutoplayStuck : public test::GameFixture {
protected:
    // A random level resumed with one small rock left, a lone woodcutter on the board and
    // money for another woodcutter but not for a miner: the level is never lost, the bot
    // saves up for the miner the island needs, and the woodcutter brings nothing home.
    void SetUp() override {
        GameFixture::SetUp();
        folder.Put(PREFS_FILE, R"({"Level":52,"Money":15,"tutStep":4,"ShowMinerButton":1})");
        folder.Put("randomLevel.json",
                   R"({"levelNumber":52,"levelPrefab":0,"islandRotation":4.5,"levelpref":0,"resourceSaves":[)"
                   R"({"prefabName":"RockSmall","xPos":3.87,"yPos":0.0,"zPos":22.13,"countRes":4}]})");
        folder.Put("UnitsSave.json",
                   R"({"levelNumber":52,"mergePanelUnits":[{"gridIndex":0,"id":"1","unitLevel":0}]})");
    }
};

TEST_F(AutoplayStuck, RunsThatHarvestNothingStopTheAutoplayWithTheReason) {
    Launch();
    std::string lines;
    const AutoplayReport report = PlayAutoplay(*scene, 1, Into(lines));
    EXPECT_TRUE(report.levels.empty());
    EXPECT_EQ(report.runs, MAX_RUNS_WITHOUT_PROGRESS);
    EXPECT_NE(
        report.failure.find("no progress on level 52 in 10 runs: 4 units of resources stay on the island"),
        std::string::npos)
        << report.failure;
    EXPECT_NE(lines.find("run 10: back to the board; balance 15, harvested 0"), std::string::npos) << lines;
    EXPECT_NE(lines.find("autoplay: 0 of 1 levels complete in 10 runs"), std::string::npos) << lines;
}

TEST_F(AutoplayStuck, TheCommandSaysWhyOnStderrAndExitsWithOne) {
    Options options;
    options.autoplay = true;
    options.levels = 1;
    options.dataDir = folder.Path();
    options.seed = SEED;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = RunAutoplay(options);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("deckhands: autoplay stopped: no progress on level 52"), std::string::npos) << err;
    EXPECT_EQ(err.find("CheckAllUnitsHome"), std::string::npos) << "the game's own chatter stays out";
    EXPECT_NE(out.find("level 52 (random RandomGreen/IslandRound) run 1: back to the board"),
              std::string::npos)
        << out;
}

// The saves of a random level as a long autoplay left them: a board of miners and
// woodcutters, rocks left, money to spare. Two miners used to meet where the deck runs onto
// the pier and hold each other there for good, whatever the seed, and the run never ended.
class AutoplaySavedRun : public test::GameFixture, public ::testing::WithParamInterface<uint64_t> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        folder.Put(PREFS_FILE, R"({"Level":1734,"Money":314553,"PreviousLevel":1,"ShowMinerButton":1,)"
                               R"("Upgrade":20,"boat":4,"tutStep":4})");
        folder.Put("UnitsSave.json",
                   R"({"levelNumber":0,"mergePanelUnits":[{"gridIndex":2,"id":"2","unitLevel":3},)"
                   R"({"gridIndex":9,"id":"1","unitLevel":0},{"gridIndex":13,"id":"2","unitLevel":2},)"
                   R"({"gridIndex":14,"id":"2","unitLevel":0},{"gridIndex":16,"id":"1","unitLevel":1}]})");
        folder.Put(
            "randomLevel.json",
            R"({"levelNumber":1734,"levelPrefab":1,"islandRotation":-7.5793695,"levelpref":0,"resourceSaves":[)"
            R"({"prefabName":"TreeBirch","xPos":4.7042484,"yPos":0.0,"zPos":23.165758,"countRes":0},)"
            R"({"prefabName":"TreePine","xPos":5.550558,"yPos":0.0,"zPos":25.910234,"countRes":0},)"
            R"({"prefabName":"TreePine","xPos":5.417885,"yPos":0.0,"zPos":9.879319,"countRes":0},)"
            R"({"prefabName":"TreePine","xPos":0.6096401,"yPos":0.0,"zPos":31.021257,"countRes":0},)"
            R"({"prefabName":"TreePine","xPos":-0.46700048,"yPos":0.0,"zPos":27.820244,"countRes":0},)"
            R"({"prefabName":"RockSmall","xPos":5.0502615,"yPos":0.0,"zPos":15.431963,"countRes":2},)"
            R"({"prefabName":"RockSmall","xPos":-5.022259,"yPos":0.0,"zPos":18.757822,"countRes":5},)"
            R"({"prefabName":"RockBig","xPos":-4.1829395,"yPos":0.0,"zPos":10.67122,"countRes":0},)"
            R"({"prefabName":"RockBig","xPos":5.6600337,"yPos":0.0,"zPos":18.883524,"countRes":12},)"
            R"({"prefabName":"RockSmall","xPos":-3.687674,"yPos":0.0,"zPos":20.179165,"countRes":3},)"
            R"({"prefabName":"RockSmall","xPos":-0.06585789,"yPos":0.0,"zPos":11.588049,"countRes":0},)"
            R"({"prefabName":"RockBig","xPos":1.7292676,"yPos":0.0,"zPos":14.658416,"countRes":0},)"
            R"({"prefabName":"RockBig","xPos":-1.2160459,"yPos":0.0,"zPos":14.48728,"countRes":0}]})");
    }
};

TEST_P(AutoplaySavedRun, ComesHomeAndClearsTheIsland) {
    Launch(GetParam());
    std::string lines;
    const AutoplayReport report = PlayAutoplay(*scene, 1, Into(lines));
    SCOPED_TRACE(lines);
    ASSERT_EQ(report.failure, "");
    ASSERT_EQ(report.levels.size(), 1u);
    EXPECT_EQ(report.levels[0].level, 1734);
    EXPECT_LT(report.levels[0].gameSeconds, 120.0) << "a few runs of a crew that walks a short way";
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplaySavedRun, ::testing::Values(uint64_t{1}, uint64_t{2}, uint64_t{3}));

// The saves of a first purchase killed before the bought unit was written: the money is
// spent, the tutorial waits on its merge step with one woodcutter on the board. The game
// steps back to the purchase and shows the woodcutter's button alone; the bot, whose plan
// for the crew would rather save up, used to stop there as stuck.
class AutoplayFirstPurchaseKilled : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        folder.Put(PREFS_FILE, R"({"Money":0,"tutStep":2})");
        folder.Put("UnitsSave.json",
                   R"({"levelNumber":0,"mergePanelUnits":[{"gridIndex":0,"id":"1","unitLevel":0}]})");
        folder.Put("level.json",
                   R"({"levelNumber":0,"levelPrefab":0,"islandRotation":0.0,"resourceSaves":[)"
                   R"({"prefabName":"TreePine","xPos":-3.0,"yPos":0.0,"zPos":12.5,"countRes":3},)"
                   R"({"prefabName":"TreePine","xPos":3.0,"yPos":0.0,"zPos":13.0,"countRes":8},)"
                   R"({"prefabName":"TreePine","xPos":0.0,"yPos":0.0,"zPos":17.0,"countRes":8}]})");
    }
};

TEST_F(AutoplayFirstPurchaseKilled, TheBotTakesTheOfferedPurchaseAndPlaysOn) {
    Launch();
    std::string lines;
    const AutoplayReport report = PlayAutoplay(*scene, 2, Into(lines));
    SCOPED_TRACE(lines);
    ASSERT_EQ(report.failure, "");
    ASSERT_EQ(report.levels.size(), 2u);
    EXPECT_EQ(report.levels[0].level, 0);
    EXPECT_GE(Prefs::GetInt(PREF_TUT_STEP), 4) << "the tutorial ran to its end";
}

} // namespace
} // namespace dh
