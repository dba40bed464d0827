#include "engine/storage/Json.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/UnitsSave.h"
#include "game/island/Level.h"
#include "game/ui/MainUI.h"

#include "game/scene/StateDump.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

// A whole session of the game through the real scene: start-up, the boat's arrival,
// the board, relaunches and level completion.
class GameSession : public test::GameFixture {
protected:
    static MergeManager& Board() { return *MergeManager::Instance(); }
    static SceneNode& BoatPoint() { return *Board().boatPoint; }
    static bool MergePhaseOpen() { return DumpState()["mergePhaseOpen"].get<bool>(); }

    // "index:id:level" for every occupied cell, in board order.
    static std::vector<std::string> BoardUnits() {
        std::vector<std::string> out;
        for (const auto& [index, unit] : Board().GetUnitsOnGrid())
            out.push_back(std::to_string(index) + ":" + unit->id + ":" + std::to_string(unit->level));
        return out;
    }
    static Unit* UnitAt(int index) {
        auto units = Board().GetUnitsOnGrid();
        auto it = units.find(index);
        return it == units.end() ? nullptr : it->second;
    }
    static std::optional<UnitsSave> SavedBoard() {
        std::optional<UnitsSave> save;
        ReadWriteJson().LoadFromDisk(save, SAVE_UNITS);
        return save;
    }
    // Money as a player would have earned it before this launch.
    void GiveMoney(int amount) {
        Prefs::SetInt(PREF_MONEY, amount);
        Prefs::Save();
    }
    void WaitForTheBoat() {
        ASSERT_TRUE(RunUntil([] { return MergePhaseOpen(); }, 3.0f));
    }
};

TEST_F(GameSession, AFreshStartSlidesTheBoatInGrantsAWoodcutterAndOpensTheMergePhase) {
    Launch();
    // Everything is in place before the first frame: the boat at the anchor's start,
    // the starter woodcutter on one of the open cells, the board still closed.
    EXPECT_EQ(BoatPoint().Position(), (Vec3{30.0f, 0.0f, 0.0f}));
    std::vector<std::string> units = BoardUnits();
    ASSERT_EQ(units.size(), 1u);
    Unit* starter = Board().GetAllUnits().front();
    EXPECT_EQ(starter->id, "1");
    EXPECT_EQ(starter->level, 0);
    EXPECT_EQ(starter->Node().Parent(), &BoatPoint());
    int cell = std::stoi(units.front());
    EXPECT_LT(cell, Board().CurrentBoat()->upgradeStep);
    EXPECT_FALSE(MergePhaseOpen());

    // The slide takes 1.5 s; the board opens when it ends, with the boat at x = 0.
    Seconds(1.4f);
    EXPECT_FALSE(MergePhaseOpen());
    EXPECT_GT(BoatPoint().Position().x, 0.0f);
    Seconds(0.2f);
    EXPECT_TRUE(MergePhaseOpen());
    EXPECT_NEAR(BoatPoint().Position().x, 0.0f, 1e-4f);
    // The woodcutter came along, standing on its cell.
    Vec3 onCell =
        Board().CurrentBoat()->GridItems()[static_cast<size_t>(cell)]->Node().Position() + Board().highOffset;
    EXPECT_NEAR((starter->Node().Position() - onCell).Length(), 0.0f, 1e-4f);

    // A fresh game keeps its starter at once and marks the island as level 0's.
    std::optional<UnitsSave> saved = SavedBoard();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->mergePanelUnits.size(), 1u);
    EXPECT_EQ(std::to_string(saved->mergePanelUnits[0].gridIndex) + ":1:0", units.front());
    EXPECT_TRUE(DataFolder::Exists("level.json"));
    EXPECT_FALSE(LevelManager::Instance()->NeedLoadLevelFromSave());
}

TEST_F(GameSession, ARelaunchResumesTheBoardAndACompletedLevelStartsFresh) {
    GiveMoney(200);
    Launch();
    WaitForTheBoat();
    Board().BuyUnit("1");
    Board().BuyUnit("1");
    std::vector<std::string> before = BoardUnits();
    ASSERT_EQ(before.size(), 3u);
    int balance = MoneyManager::Instance()->totalMoney;

    Relaunch();
    EXPECT_TRUE(LevelManager::Instance()->NeedLoadLevelFromSave());
    EXPECT_EQ(BoardUnits(), before);
    WaitForTheBoat();
    EXPECT_EQ(MoneyManager::Instance()->totalMoney, balance);

    // The app killed without a flush resumes too: the board's own save flushed.
    KillAndLaunch();
    EXPECT_EQ(BoardUnits(), before);

    // The level is won; the next level starts with a fresh board.
    LevelManager::Instance()->FinishLevel();
    Frames(1);
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 1);
    EXPECT_EQ(Level::Instance()->Node().Name(), "Level1(Clone)");
    EXPECT_FALSE(LevelManager::Instance()->NeedLoadLevelFromSave());
    ASSERT_EQ(BoardUnits().size(), 1u);
    EXPECT_EQ(Board().GetAllUnits().front()->level, 0);
    WaitForTheBoat();

    // A relaunch during that level resumes it.
    Board().BuyUnit("1");
    std::vector<std::string> level1 = BoardUnits();
    Relaunch();
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 1);
    EXPECT_EQ(BoardUnits(), level1);
}

TEST_F(GameSession, TheFingerMergesTwoWoodcuttersAndMovesOneToAFreeCell) {
    GiveMoney(200);
    Launch();
    WaitForTheBoat();
    Board().BuyUnit("1");
    Board().BuyUnit("1");
    auto units = Board().GetUnitsOnGrid();
    ASSERT_EQ(units.size(), 3u);
    auto it = units.begin();
    auto [fromIndex, from] = *it++;
    auto [toIndex, to] = *it;
    Drag(from->Node().Position(), to->Node().Position());
    Frames(1);
    Unit* merged = UnitAt(toIndex);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->level, 1);
    EXPECT_EQ(UnitAt(fromIndex), nullptr);
    ASSERT_EQ(BoardUnits().size(), 2u);
    // The save 0.1 s after the merge lists what is on the board now.
    Seconds(0.2f);
    std::optional<UnitsSave> saved = SavedBoard();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->mergePanelUnits.size(), 2u);
    bool hasMerged = false;
    for (const MergePanelUnit& u : saved->mergePanelUnits)
        hasMerged = hasMerged || (u.gridIndex == toIndex && u.unitLevel == 1);
    EXPECT_TRUE(hasMerged);

    // The merged unit is dragged to the free cell the other one left.
    Vec3 freeCell = Board().CurrentBoat()->GridItems()[static_cast<size_t>(fromIndex)]->Node().Position() +
                    Board().highOffset;
    Drag(merged->Node().Position(), freeCell);
    Seconds(0.5f);
    EXPECT_EQ(UnitAt(fromIndex), merged);
    EXPECT_EQ(UnitAt(toIndex), nullptr);
}

TEST_F(GameSession, StartingARunWithAnEmptyBoardOnAClearedIslandCompletesTheLevel) {
    Launch();
    WaitForTheBoat();
    // Nothing on the board goes ashore, and nothing is left to harvest.
    for (Unit* unit : Board().GetAllUnits())
        Destroy(unit->Node());
    for (const Ref<Resurce>& resurce : Level::Instance()->Resurses())
        resurce->Dead();
    Frames(1);
    LogCapture log;
    Level::Instance()->StartResourceExtraction();
    EXPECT_FALSE(MergePhaseOpen());
    EXPECT_EQ(log.Count("CheckAllUnitsHome"), 1);
    EXPECT_TRUE(log.Contains("FinishLevel"));
    // The boat sails off after half a second.
    Seconds(0.5f + 1.6f);
    EXPECT_NEAR(BoatPoint().Position().x, MergeManager::SLIDE_OUT_X, 1e-3f);
    std::optional<UnitsSave> saved = SavedBoard();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->mergePanelUnits.empty());
}

TEST_F(GameSession, StartingARunSavesTheBoardAndClosesTheMergePhase) {
    Launch();
    WaitForTheBoat();
    std::vector<std::string> board = BoardUnits();
    Level::Instance()->StartResourceExtraction();
    EXPECT_FALSE(MergePhaseOpen());
    EXPECT_EQ(Level::Instance()->units.size(), 1u);
    std::optional<UnitsSave> saved = SavedBoard();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->mergePanelUnits.size(), 1u);
    EXPECT_EQ(std::to_string(saved->mergePanelUnits[0].gridIndex) + ":1:0", board.front());
    // The units are still out, so the boat stays.
    Seconds(3.0f);
    EXPECT_NEAR(BoatPoint().Position().x, 0.0f, 1e-4f);
}

} // namespace
} // namespace dh
