#include "engine/log/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/island/Level.h"
#include "game/island/LevelRandom.h"
#include "game/ui/MainUI.h"

#include "game/scene/StateDump.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dh {
namespace {

constexpr int HAND_MADE_ISLANDS = 40; // the shipped islands, assets/islands.json

// Runs on the real islands through the whole scene, as a player plays them: the start
// button, the units walking and harvesting on their own, the windows at the end.
class IslandRun : public test::GameFixture {
protected:
    static bool MergePhaseOpen() { return DumpState()["mergePhaseOpen"].get<bool>(); }
    static Level& Island() { return *Level::Instance(); }
    static Level::Phase Phase() { return Island().CurrentPhase(); }
    static int Balance() { return MoneyManager::Instance()->totalMoney; }
    static bool Shown(const Ref<SceneNode>& window) { return window && window->ActiveInHierarchy(); }
    static std::optional<LevelSave> Saved(std::string_view name) {
        std::optional<LevelSave> save;
        ReadWriteJson().LoadFromDisk(save, name);
        return save;
    }
    // The board is open again, and the units are back on their cells as a player sees
    // them before pressing start once more (the last glide onto the cell takes 0.3 s).
    void WaitForTheBoard() {
        ASSERT_TRUE(RunUntil([] { return MergePhaseOpen(); }, 5.0f));
        Seconds(0.5f);
    }
    void PressStart() { Click(*MainUI::Instance()->startButton->GetComponent<Button>()); }
    // Presses start and waits for the end-of-run check to decide.
    void PlayARun() {
        PressStart();
        ASSERT_EQ(Phase(), Level::Phase::Run);
        EXPECT_FALSE(MergePhaseOpen());
        ASSERT_TRUE(RunUntil([] { return Phase() != Level::Phase::Run; }, 40.0f));
    }
    void GiveMoney(int amount) {
        Prefs::SetInt(PREF_MONEY, amount);
        Prefs::Save();
    }
};

TEST_F(IslandRun, TheStarterWoodcutterClearsTheFirstIslandRunByRunAndTheNextLevelFollows) {
    // Run after run from the start button alone: the tutorial would ask for a purchase first.
    LaunchWithoutTutorial();
    LogCapture log;
    int runs = 0;
    while (runs < 10) {
        WaitForTheBoard();
        const int before = Balance();
        PlayARun();
        ++runs;
        if (Phase() != Level::Phase::Merge)
            break;
        // Back on the board: paid for the load, nobody counts as sent anywhere, and the
        // island saved with what is left of each tree.
        EXPECT_GT(Balance(), before);
        std::optional<LevelSave> saved = Saved(SAVE_LEVEL);
        ASSERT_TRUE(saved);
        const std::vector<Ref<Resurce>>& trees = Island().Resurses();
        ASSERT_EQ(saved->resourceSaves.size(), trees.size());
        for (size_t i = 0; i < trees.size(); ++i) {
            EXPECT_EQ(trees[i]->curPointTotal, 0);
            EXPECT_EQ(saved->resourceSaves[i].countRes, trees[i]->countResuceCurrent);
        }
    }
    // Three trees of five, three pieces a trip.
    EXPECT_EQ(runs, 5);
    ASSERT_EQ(Phase(), Level::Phase::Complete);
    for (const Ref<Resurce>& tree : Island().Resurses())
        EXPECT_TRUE(tree->isDead);
    EXPECT_TRUE(Shown(MainUI::Instance()->levelCompliteWindow));
    EXPECT_TRUE(log.Contains("FinishLevel\nlevel number\n0"));
    EXPECT_EQ(log.Count("Level failed"), 0);
    // The balance is stored, the board's woodcutter sold for half its price, and the boat
    // sails off.
    EXPECT_EQ(Prefs::GetInt(PREF_MONEY), Balance());
    Seconds(MergeManager::SLIDE_OUT_DELAY + MergeManager::SLIDE_SECONDS + 0.1f);
    EXPECT_NEAR(MergeManager::Instance()->boatPoint->Position().x, MergeManager::SLIDE_OUT_X, 1e-3f);

    Click(*MainUI::Instance()->levelCompliteWindow->GetComponentInChildren<Button>());
    Frames(1);
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 1);
    EXPECT_EQ(Island().Node().Name(), "Level1(Clone)");
    EXPECT_EQ(Phase(), Level::Phase::Merge);
}

TEST_F(IslandRun, TheStateDumpShowsTheIslandItsResourcesTheRunAndThePhase) {
    Launch();
    WaitForTheBoard();
    Json state = DumpState();
    EXPECT_EQ(state["phase"], "merge");
    EXPECT_EQ(state["island"]["handMade"], 0);
    ASSERT_EQ(state["island"]["resources"].size(), 3u);
    // A full pine, as resources.json authors it.
    auto resources = ParseJson(*LoadTextResource("resources.json"), "resources");
    ASSERT_TRUE(resources);
    const int pineStock = (*resources)["resources"][0]["countResuceTotal"].get<int>();
    Json pine =
        Json::parse(R"({"name":"TreePine","kind":"wood","remaining":0,"dead":false,"workersSent":0})");
    pine["remaining"] = pineStock;
    EXPECT_EQ(state["island"]["resources"][0], pine);
    EXPECT_TRUE(state["island"]["units"].empty());

    PressStart();
    Frames(2);
    state = DumpState();
    EXPECT_EQ(state["phase"], "run");
    ASSERT_EQ(state["island"]["units"].size(), 1u);
    const Json& woodcutter = state["island"]["units"][0];
    EXPECT_EQ(woodcutter["kind"], "1");
    EXPECT_EQ(woodcutter["level"], 0);
    EXPECT_EQ(woodcutter["side"], 1);
    EXPECT_EQ(woodcutter["state"], "GoToTargetState");
    EXPECT_EQ(woodcutter["done"], false);
    EXPECT_GT(woodcutter["health"].get<float>(), 0.0f);
    EXPECT_EQ(woodcutter["position"].size(), 3u);
    EXPECT_EQ(state["island"]["resources"][0]["workersSent"], 1);
    EXPECT_TRUE(state["island"]["enemies"].empty());
}

struct Outcome {
    std::string name;
    int money;             // the balance when the run starts
    Level::Phase expected; // after the last unit out dies
};

TEST_F(IslandRun, WhenEveryUnitOfTheRunDiesTheLevelIsLostUnlessMoneyStillBuysAUnit) {
    const std::vector<Outcome> table = {
        {"no money left: lost", 0, Level::Phase::Lost},
        {"money for a woodcutter: back to the board", 10, Level::Phase::Merge},
    };
    for (const Outcome& c : table) {
        SCOPED_TRACE(c.name);
        GiveMoney(c.money);
        // Each case presses start: the tutorial's stored step would have hidden it.
        LaunchWithoutTutorial();
        WaitForTheBoard();
        PressStart();
        ASSERT_EQ(Island().units.size(), 1u);
        LogCapture log;
        Island().units.front()->TakeDamage(1000.0f);
        EXPECT_TRUE(Island().units.empty());
        EXPECT_EQ(Phase(), c.expected);
        const bool lost = c.expected == Level::Phase::Lost;
        EXPECT_EQ(Shown(MainUI::Instance()->restartWindow), lost);
        EXPECT_EQ(log.Contains("Level failed\nlevel number\n0"), lost);
        EXPECT_EQ(MergePhaseOpen(), !lost);
        EXPECT_FALSE(Shown(MainUI::Instance()->levelCompliteWindow));
    }
}

struct HarvestedOutCase {
    std::string name;
    int level;
    int money;
    Level::Phase expected;
};

// The starter woodcutter comes home from a run on an island with no tree left: it cannot
// finish the level. Unless money buys another unit the level is lost, as if the crew had
// died, and the restart plays it again from a whole island.
TEST_F(IslandRun, SurvivorsWhoCanHarvestNothingLeftLoseTheLevelUnlessMoneyBuysAUnit) {
    const std::vector<HarvestedOutCase> table = {
        {"hand-made, no money: lost", 1, 0, Level::Phase::Lost},
        {"random, no money: lost", HAND_MADE_ISLANDS + 1, 0, Level::Phase::Lost},
        {"money for a woodcutter: back to the board", 1, 10, Level::Phase::Merge},
    };
    for (const HarvestedOutCase& c : table) {
        SCOPED_TRACE(c.name);
        Prefs::SetInt(PREF_LEVEL, c.level);
        GiveMoney(c.money);
        LaunchWithoutTutorial();
        WaitForTheBoard();
        int trees = 0;
        for (const Ref<Resurce>& resurce : Island().Resurses())
            if (resurce->ID() == "wood") {
                resurce->countResuceCurrent = 0;
                resurce->Dead();
                ++trees;
            }
        ASSERT_GT(trees, 0);
        ASSERT_LT(trees, static_cast<int>(Island().Resurses().size())) << "rocks stay";
        LogCapture log;
        // The woodcutter turns for home at once, so the run may be decided in the frame of
        // the press.
        PressStart();
        ASSERT_TRUE(RunUntil([] { return Phase() != Level::Phase::Run; }, 20.0f));
        EXPECT_EQ(Phase(), c.expected);
        const bool lost = c.expected == Level::Phase::Lost;
        EXPECT_EQ(Shown(MainUI::Instance()->restartWindow), lost);
        EXPECT_EQ(log.Contains("Level failed\nlevel number\n" + std::to_string(c.level)), lost);
        EXPECT_EQ(MergePhaseOpen(), !lost);
        if (!lost)
            continue;

        Click(*MainUI::Instance()->restartWindow->GetComponentInChildren<Button>());
        Frames(1);
        EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), c.level);
        WaitForTheBoard();
        for (const Ref<Resurce>& resurce : Island().Resurses()) {
            EXPECT_FALSE(resurce->isDead) << resurce->Node().Name();
            EXPECT_EQ(resurce->countResuceCurrent, resurce->countResuceTotal) << resurce->Node().Name();
        }
        EXPECT_EQ(MergeManager::Instance()->GetAllUnits().size(), 1u) << "the board as the run began";
    }
}

struct EmptyBoardCase {
    std::string name;
    bool cleared; // every resource harvested already
    int money;
    Level::Phase expected;
};

TEST_F(IslandRun, StartingWithAnEmptyBoardDecidesAtOnce) {
    const std::vector<EmptyBoardCase> table = {
        {"island cleared: complete", true, 0, Level::Phase::Complete},
        {"money buys a unit: back to the board", false, 10, Level::Phase::Merge},
        {"nothing left to buy with: lost", false, 9, Level::Phase::Lost},
    };
    for (const EmptyBoardCase& c : table) {
        SCOPED_TRACE(c.name);
        GiveMoney(c.money);
        // Each case presses start: the tutorial's stored step would have hidden it.
        LaunchWithoutTutorial();
        WaitForTheBoard();
        for (Unit* unit : MergeManager::Instance()->GetAllUnits())
            Destroy(unit->Node());
        if (c.cleared)
            for (const Ref<Resurce>& resurce : Island().Resurses())
                resurce->Dead();
        Frames(1);
        LogCapture log;
        PressStart();
        EXPECT_EQ(Phase(), c.expected);
        // Nobody went out, so nobody was met: no enemy came either.
        EXPECT_TRUE(Island().enemyOnLevel.empty());
        EXPECT_EQ(log.Count("CheckAllUnitsHome"), 1);
    }
}

TEST_F(IslandRun, ARandomIslandPlaysToCompletionAndCountsAsTheNextLevel) {
    Prefs::SetInt(PREF_LEVEL, HAND_MADE_ISLANDS);
    Prefs::Save();
    Launch();
    auto* island = dynamic_cast<LevelRandom*>(&Island());
    ASSERT_NE(island, nullptr);
    const int drawn = LevelManager::Instance()->randomLevleNum;
    WaitForTheBoard();
    // All but one tree are gone already; the woodcutter fells that one in one trip.
    Resurce* last = nullptr;
    for (const Ref<Resurce>& resurce : Island().Resurses()) {
        if (!last && resurce->ID() == "wood") {
            last = resurce.Get();
            last->countResuceCurrent = 3;
        } else {
            resurce->Dead();
        }
    }
    ASSERT_NE(last, nullptr);
    PlayARun();
    ASSERT_EQ(Phase(), Level::Phase::Complete);
    EXPECT_TRUE(last->isDead);

    Click(*MainUI::Instance()->levelCompliteWindow->GetComponentInChildren<Button>());
    Frames(1);
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), HAND_MADE_ISLANDS + 1);
    EXPECT_EQ(Prefs::GetInt(PREF_PREVIOUS_LEVEL), drawn);
    EXPECT_NE(dynamic_cast<LevelRandom*>(&Island()), nullptr);
}

TEST_F(IslandRun, ARelaunchOfARandomLevelRebuildsItsIslandAndResumesTheBoard) {
    Prefs::SetInt(PREF_LEVEL, HAND_MADE_ISLANDS + 2);
    Prefs::Save();
    Launch();
    WaitForTheBoard();
    PlayARun();
    ASSERT_EQ(Phase(), Level::Phase::Merge);
    const Json before = DumpState();
    const std::vector<Ref<Resurce>>& resources = Island().Resurses();
    std::vector<Vec3> places;
    for (const Ref<Resurce>& resurce : resources)
        places.push_back(resurce->Node().Position());
    int harvested = 0;
    for (const Ref<Resurce>& resurce : resources)
        harvested += resurce->countResuceCurrent < resurce->countResuceTotal ? 1 : 0;
    ASSERT_GT(harvested, 0);

    // Another seed: a fresh island would be drawn differently.
    Relaunch(SEED + 1);
    const Json after = DumpState();
    EXPECT_EQ(after["island"]["randomTemplate"], before["island"]["randomTemplate"]);
    EXPECT_EQ(after["island"]["islandModel"], before["island"]["islandModel"]);
    EXPECT_EQ(after["island"]["rotation"], before["island"]["rotation"]);
    ASSERT_EQ(after["island"]["resources"].size(), before["island"]["resources"].size());
    for (size_t i = 0; i < places.size(); ++i) {
        const Json& was = before["island"]["resources"][i];
        const Json& now = after["island"]["resources"][i];
        EXPECT_EQ(now["name"], was["name"]);
        EXPECT_EQ(now["remaining"], was["remaining"]);
        EXPECT_EQ(now["dead"], was["dead"]);
        EXPECT_NEAR((Island().Resurses()[i]->Node().Position() - places[i]).Length(), 0.0f, 1e-3f);
    }
    EXPECT_TRUE(LevelManager::Instance()->NeedLoadLevelFromSave());
    EXPECT_EQ(after["boat"]["cells"], before["boat"]["cells"]);
}

TEST_F(IslandRun, ADamagedRandomRecordGivesAFreshIslandAndSaysSo) {
    Prefs::SetInt(PREF_LEVEL, HAND_MADE_ISLANDS);
    Prefs::Save();
    Launch();
    Frames(1);
    std::optional<LevelSave> record = Saved(SAVE_RANDOM_LEVEL);
    ASSERT_TRUE(record);
    ASSERT_FALSE(record->resourceSaves.empty());
    record->resourceSaves.front().prefabName = "Palm";
    ReadWriteJson().WriteToDisk(*record, SAVE_RANDOM_LEVEL);

    LogCapture log;
    Relaunch();
    EXPECT_TRUE(log.Contains("saved resource Palm is no tree or rock of this island"));
    for (const Ref<Resurce>& resurce : Island().Resurses()) {
        EXPECT_NE(resurce->Node().Name(), "Palm(Clone)");
        EXPECT_EQ(resurce->countResuceCurrent, resurce->countResuceTotal);
    }
    // The island saved itself afresh.
    Frames(1);
    std::optional<LevelSave> fresh = Saved(SAVE_RANDOM_LEVEL);
    ASSERT_TRUE(fresh);
    for (const ResourceSave& entry : fresh->resourceSaves)
        EXPECT_NE(entry.prefabName, "Palm");
}

// A record far beyond any island (a hostile or corrupted file) is not rebuilt: the
// island is made afresh at its usual size, and the run goes on as on any island.
TEST_F(IslandRun, ARandomRecordListingMoreResourcesThanAnIslandHoldsGivesAFreshIsland) {
    Prefs::SetInt(PREF_LEVEL, HAND_MADE_ISLANDS);
    Prefs::Save();
    Launch();
    Frames(1);
    std::optional<LevelSave> record = Saved(SAVE_RANDOM_LEVEL);
    ASSERT_TRUE(record);
    const std::vector<ResourceSave> authored = record->resourceSaves;
    ASSERT_FALSE(authored.empty());
    record->resourceSaves.clear();
    for (size_t i = 0; i < 10010; ++i)
        record->resourceSaves.push_back(authored[i % authored.size()]);
    ReadWriteJson().WriteToDisk(*record, SAVE_RANDOM_LEVEL);

    LogCapture log;
    Relaunch();
    EXPECT_TRUE(log.Contains("resourceSaves lists 10010 resources, more than the 256"));
    EXPECT_TRUE(log.Contains("saved random island has damaged or no resources; they are scattered afresh"));
    const LevelRandom* island = dynamic_cast<const LevelRandom*>(&Island());
    ASSERT_NE(island, nullptr);
    EXPECT_LE(Island().Resurses().size(), static_cast<size_t>(island->countTrees + island->countRocks));
    WaitForTheBoard();
    PlayARun();
    std::optional<LevelSave> fresh = Saved(SAVE_RANDOM_LEVEL);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->resourceSaves.size(), Island().Resurses().size());
}

} // namespace
} // namespace dh
