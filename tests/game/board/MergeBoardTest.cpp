/*
 * Exercises the merge board from launch to the end of a level: the starter unit, restoring,
 * buying, merging, saving and the tutorial's steps. Most tests prepare preferences and save files,
 * launch, act through the board and then read the cells, the balance or the saved file. Destroyed
 * units stay until the end of the frame, so tests that look at freed cells run a frame first.
 * Occupied lists units as cell, kind and level, so "2:1/1" is a level 1 unit of kind 1 on cell 2.
 */
#include "engine/log/Log.h"
#include "game/board/MergeManager.h"

#include "game/board/BoardFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dh {
namespace {

using test::BoardFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MergeBoard : public BoardFixture {};

TEST_F(MergeBoard, AFreshGameGrantsOneStarterWoodcutterOnAnOpenCellAndSlidesTheBoatIn) {
    // Created before the launch, because the line it looks for is logged during it.
    LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains("StartLevel\nlevel number\n0\n"));
    std::map<int, Unit*> units = Board().GetUnitsOnGrid();
    ASSERT_EQ(units.size(), 1u);
    // The starter's cell is read from the board, not assumed; the test only requires it to be an
    // open one.
    auto [index, unit] = *units.begin();
    EXPECT_EQ(unit->id, "1");
    EXPECT_EQ(unit->level, 0);
    EXPECT_EQ(unit->unitParamsData, catalogue->GetUnitParamsData("1", 0));
    EXPECT_LT(index, CurrentBoat().upgradeStep);
    EXPECT_EQ(unit->Node().Parent(), Board().boatPoint.Get());
    EXPECT_NEAR(Quat::Angle(unit->Node().Rotation(), Quat::Euler(0, 180, 0)), 0.0f, 0.01f);
    // Comparing the whole list checks the number of effects as well as the place: exactly one,
    // where the unit stands.
    EXPECT_EQ(Effects("SpawnEffect"), std::vector<Vec3>{unit->Node().Position()});

    // The anchor slides to x = 0 and only then does the merge phase open.
    EXPECT_FALSE(mergeWindow->ActiveSelf());
    // The slide is still running after 1.0 s and over after 1.6 s in total, so the two waits fall
    // on either side of its end.
    Seconds(1.0f);
    EXPECT_GT(Board().boatPoint->Position().x, 0.0f);
    EXPECT_FALSE(mergeWindow->ActiveSelf());
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Board().boatPoint->Position().x, 0.0f);
    EXPECT_TRUE(mergeWindow->ActiveSelf());
    // The unit rode in with the anchor and stands on its cell.
    EXPECT_LT(Vec3::Distance(unit->Node().Position(), OnCell(index)), 1e-4f);
}

// An empty saved board is a valid one. Treating it like a fresh start would hand out a free unit
// on each resume.
TEST_F(MergeBoard, ResumingAnEmptySavedBoardGrantsNoStarter) {
    StoreResumableLevel(1);
    StoreBoard({});
    Launch();
    EXPECT_THAT(Occupied(), IsEmpty());
}

TEST_F(MergeBoard, ResumingRestoresEveryUnitOnItsCell) {
    StoreResumableLevel(1);
    // Stored out of cell order, so units must be placed by their grid index and not by their
    // position in the list.
    StoreBoard({{2, "1", 1}, {0, "2", 0}, {1, "1", 0}});
    Launch();
    EXPECT_THAT(Occupied(), ElementsAre("0:2/0", "1:1/0", "2:1/1"));
    EXPECT_EQ(UnitAt(2)->unitParamsData, catalogue->GetUnitParamsData("1", 1));
    // A restore places units without the spawn effect.
    EXPECT_TRUE(Effects("SpawnEffect").empty());
}

TEST_F(MergeBoard, WithoutResumeTheSavedBoardIsIgnored) {
    // The "level" file names another level: a level started afresh.
    StoreResumableLevel(1);
    Prefs::SetInt(PREF_LEVEL, 2);
    StoreBoard({{0, "2", 3}, {1, "2", 3}});
    Launch();
    // Either stored unit would have kind "2", so a single unit of kind "1" can only be the
    // starter. The assertion also guards front() below.
    ASSERT_EQ(Occupied().size(), 1u);
    EXPECT_EQ(Board().GetAllUnits().front()->id, "1");
}

TEST_F(MergeBoard, BuyingPlacesAChargedUnitAndSavesTheBoard) {
    Prefs::SetInt(PREF_MONEY, 100);
    Launch();
    Board().BuyUnit("1");
    EXPECT_EQ(Occupied().size(), 2u);
    // Two units stand on the board but only one price is gone, since the starter is free.
    EXPECT_EQ(Money().totalMoney, 100 - catalogue->GetUnitParamsData("1", 0)->price);
    std::optional<UnitsSave> saved = SavedBoard();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->mergePanelUnits.size(), 2u);
    // The save flushes the store too.
    EXPECT_EQ(FlushedPref(PREF_MONEY), Money().totalMoney);
}

TEST_F(MergeBoard, BuyingOnAFullBoardPlacesAndChargesNothingButStillAdvancesTheTutorialAndSaves) {
    Prefs::SetInt(PREF_MONEY, 500);
    Launch({.tutorial = true});
    int open = CurrentBoat().upgradeStep;
    // The starter already holds one of the open cells, so only the gaps are filled.
    for (int i = 0; i < open; ++i)
        if (!UnitAt(i))
            Place("1", 0, i);
    ASSERT_FALSE(Board().HaveFreeSpace());
    // Taken after the board is filled. The refused InstUnit and the purchase together must add one
    // step, so the refusal alone adds none.
    int stepBefore = TutorialManager::Instance()->curStep;

    EXPECT_FALSE(Board().InstUnit("1", 0));
    Board().BuyUnit("1");
    EXPECT_EQ(static_cast<int>(Occupied().size()), open);
    EXPECT_EQ(Money().totalMoney, 500);
    EXPECT_EQ(TutorialManager::Instance()->curStep, stepBefore + 1);
    ASSERT_TRUE(SavedBoard());
    EXPECT_EQ(static_cast<int>(SavedBoard()->mergePanelUnits.size()), open);
}

TEST_F(MergeBoard, OnlyClosedCellsLeftMeansNoFreeSpace) {
    Launch();
    Boat& boat = CurrentBoat();
    for (int i = 0; i < boat.upgradeStep; ++i)
        if (!UnitAt(i))
            Place("1", 0, i);
    EXPECT_FALSE(Board().HaveFreeSpace());
    // Closed cells do remain here, which shows that free space is counted among the open cells
    // only.
    EXPECT_LT(boat.upgradeStep, static_cast<int>(boat.GridItems().size()));
    // Even a restore onto a closed cell does not make the closed cells count.
    EXPECT_FALSE(Board().InstUnit("1", 0));
}

TEST_F(MergeBoard, MergingTwoEqualUnitsMakesOneOfTheNextLevelAndSavesOnlyItATenthOfASecondLater) {
    StoreResumableLevel(1);
    StoreBoard({{0, "1", 0}, {1, "1", 0}});
    Launch();
    Unit* a = UnitAt(0);
    Unit* b = UnitAt(1);
    // Copied before the merge, because b is destroyed by it and the new unit must appear in this
    // place.
    Vec3 where = b->Node().Position();
    ASSERT_TRUE(Board().Merge(a, b));
    // The new unit takes the cell of the second argument. It must be found there at once, although
    // b itself lives on until the end of the frame.
    Unit* merged = UnitAt(1);
    ASSERT_NE(merged, b);
    EXPECT_EQ(merged->id, "1");
    EXPECT_EQ(merged->level, 1);
    EXPECT_EQ(merged->unitParamsData, catalogue->GetUnitParamsData("1", 1));
    EXPECT_LT(Vec3::Distance(merged->Node().Position(), where), 1e-4f);
    EXPECT_EQ(Effects("MergeEffect"), std::vector<Vec3>{where});

    // Saved at the merge, without the two units it destroys: the new unit alone.
    std::optional<UnitsSave> saved = SavedBoard();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->mergePanelUnits, (std::vector<MergePanelUnit>{{1, "1", 1}}));
    // The merged units are gone at the end of the frame, which frees the dragged one's cell.
    Frames(1);
    EXPECT_EQ(UnitAt(0), nullptr);
    EXPECT_THAT(Occupied(), ElementsAre("1:1/1"));
}

TEST_F(MergeBoard, TheMergeRuleRefusesOtherKindsOtherLevelsAndTheHighestLevel) {
    // Money for a woodcutter, so that the tutorial's buy step has its way forward.
    Prefs::SetInt(PREF_MONEY, 100);
    Launch({.tutorial = true});
    // Levels count from 0, so this is the index of the last one. Two units at top have no level to
    // rise to, while two at top - 1 become one at top.
    int top = *catalogue->GetMaxLevelMiners("1");
    struct Case {
        const char* what;
        const char* idB;
        int levelA;
        int levelB;
        bool merges;
    };
    const Case cases[] = {
        {"equal, mergeable", "1", 0, 0, true},
        {"other kind", "2", 0, 0, false},
        {"other level", "1", 0, 1, false},
        {"highest level", "1", top, top, false},
        {"just below the highest", "1", top - 1, top - 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unit& a = Place("1", c.levelA, 3);
        Unit& b = Place(c.idB, c.levelB, 4);
        // Read anew for each case, since the count keeps rising from one attempt to the next.
        int step = TutorialManager::Instance()->curStep;
        EXPECT_EQ(Board().Merge(&a, &b), c.merges);
        // Every attempt is a tutorial step, merged or not.
        EXPECT_EQ(TutorialManager::Instance()->curStep, step + 1);
        EXPECT_EQ(a.Node().IsDestroying(), c.merges);
        // Holds for both outcomes: a merge leaves a unit one level higher on b's cell, and a
        // refusal leaves b there unchanged.
        EXPECT_EQ(UnitAt(4)->level, c.merges ? c.levelA + 1 : c.levelB);
        // Clears both cells for the next case. The frame that follows is needed because a
        // destroyed unit gives up its cell only when the frame ends.
        for (int cell : {3, 4})
            if (Unit* unit = UnitAt(cell))
                Destroy(unit->Node());
        Frames(1);
    }
}

TEST_F(MergeBoard, AUnitDoesNotMergeWithItselfOrWithNothing) {
    Launch();
    Unit& a = Place("1", 0, 3);
    // The unit equals itself in kind and level, so comparing those two alone would let this merge
    // through and destroy it.
    EXPECT_FALSE(Board().Merge(&a, &a));
    EXPECT_FALSE(Board().Merge(&a, nullptr));
    EXPECT_FALSE(a.Node().IsDestroying());
}

TEST_F(MergeBoard, ADeadUnitKeepsItsCellForTheSaveButIsNotSentAshore) {
    Launch();
    Unit& dead = Place("2", 0, 4);
    dead.isDead = true;
    std::vector<Unit*> all = Board().GetAllUnits();
    // GetAllUnits leaves dead units out while GetUnitsOnGrid keeps them. The save follows the
    // grid, so a unit that died is still stored with its cell.
    EXPECT_EQ(std::count(all.begin(), all.end(), &dead), 0);
    EXPECT_EQ(Board().GetUnitsOnGrid().at(4), &dead);
    Board().Save();
    std::vector<MergePanelUnit> saved = SavedBoard()->mergePanelUnits;
    EXPECT_TRUE(
        std::any_of(saved.begin(), saved.end(), [](const MergePanelUnit& u) { return u.gridIndex == 4; }));
    // Once destroyed it leaves the cell.
    Destroy(dead.Node());
    Frames(1);
    EXPECT_EQ(UnitAt(4), nullptr);
}

TEST_F(MergeBoard, KindsUnlockWithTheBoatLevel) {
    Launch();
    struct Case {
        int boat;
        const char* id;
        bool canBuy;
    };
    // Each kind is tried at the boat that unlocks it and, from kind 2 on, at the boat before: kind
    // 2 is refused at boat 0 and sold at boat 1. The unknown kind is refused even at boat 4.
    for (Case c : {Case{0, "1", true}, Case{0, "2", false}, Case{1, "2", true}, Case{1, "3", false},
                   Case{2, "3", true}, Case{2, "4", false}, Case{3, "4", true}, Case{4, "x", false}}) {
        // Changed without a relaunch, so CanBuyUnit has to look at the stored level on each call.
        Prefs::SetInt(PREF_BOAT, c.boat);
        EXPECT_EQ(Board().CanBuyUnit(c.id), c.canBuy) << "kind " << c.id << " at boat " << c.boat;
    }
}

TEST_F(MergeBoard, TheSaveIsCompactJsonInGridOrderThatReadsBackEqual) {
    Launch();
    // Removes a starter standing on these cells, which would add an entry to the save or be in the
    // way of the units placed below.
    for (int cell : {0, 1, 2})
        if (Unit* unit = UnitAt(cell))
            Destroy(unit->Node());
    Frames(1);
    // Cell 2 is filled before cell 0, so the order in the file must come from the grid index and
    // not from the order of placing.
    Place("2", 3, 2);
    Place("1", 0, 0);
    Board().Save();
    EXPECT_EQ(folder.Get("data/UnitsSave.json"), R"({"levelNumber":0,"mergePanelUnits":[)"
                                                 R"({"gridIndex":0,"id":"1","unitLevel":0},)"
                                                 R"({"gridIndex":2,"id":"2","unitLevel":3}]})");
    // Read back by the next launch of the same level, the board is the same.
    std::vector<std::string> before = Occupied();
    // Marks level 0 as resumable; without it the relaunch would start afresh and ignore the saved
    // board.
    StoreResumableLevel(0);
    Relaunch();
    EXPECT_EQ(Occupied(), before);
}

TEST_F(MergeBoard, FinishingTheLevelClosesTheMergePhaseAndSlidesTheBoatAway) {
    LaunchIntoMergePhase();
    ASSERT_TRUE(mergeWindow->ActiveSelf());
    Board().FinishLevel();
    EXPECT_FALSE(mergeWindow->ActiveSelf());
    // The window closes at once but the boat waits: at 0.45 s it has not moved, and about 2 s
    // after the finish it has arrived.
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(Board().boatPoint->Position().x, 0.0f);
    Seconds(1.6f);
    EXPECT_FLOAT_EQ(Board().boatPoint->Position().x, MergeManager::SLIDE_OUT_X);
}

TEST_F(MergeBoard, TheTutorialCountsTheBoardsEventsAndLeavesAfterItsLastStep) {
    // Money for the purchases, so that no step lacks its way forward.
    Prefs::SetInt(PREF_MONEY, 100);
    Launch({.tutorial = true});
    TutorialManager* tutorial = TutorialManager::Instance();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->curStep, 0);
    Seconds(MergeManager::SLIDE_SECONDS + 0.1f); // the merge phase opens: step 0
    // Once step 0 has run, curStep names the next step while the stored value names the one just
    // run, so the two differ by one.
    EXPECT_EQ(tutorial->curStep, 1);
    EXPECT_EQ(FlushedPref(PREF_TUT_STEP), 0);
    // The four purchases run steps 1 to 4, which leaves 4 stored.
    for (int i = 0; i < 4; ++i)
        Board().BuyUnit("1");
    EXPECT_EQ(FlushedPref(PREF_TUT_STEP), 4);
    // The tutorial is still registered right after its last step and leaves a moment later, so
    // code called by that step can still reach it.
    EXPECT_EQ(TutorialManager::Instance(), tutorial);
    Seconds(0.15f);
    EXPECT_EQ(TutorialManager::Instance(), nullptr);
    // A later launch registers again at the stored step, which runs once more.
    Relaunch();
    EXPECT_EQ(TutorialManager::Instance()->curStep, 4);
}

} // namespace
} // namespace dh
