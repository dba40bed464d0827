/*
 * Drives the merge board with a simulated pointer and checks where units end up. A test stores a
 * board, launches into the merge phase, drags, and lets the glide settle before it compares
 * positions. Cell ownership and the unit's position are checked separately, because a drop assigns
 * the cell at once while the unit is still gliding. The last tests call two placement helpers
 * directly.
 */
#include "game/board/MergeManager.h"

#include "game/board/BoardFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dh {
namespace {

using test::BoardFixture;
using ::testing::ElementsAre;

// The first boat with all six cells open:
//   cells 2 and 3 at x = -2.4, 0 and 1 at x = -0.8, 4 and 5 at x = 0.8; the even ones at
//   z = -0.8, the odd ones at z = 0.8.
class BoardDrag : public BoardFixture {
protected:
    // The preference, the level and the board must be stored before the launch, which restores the
    // units from them. The count check catches an entry that was left out, before a test relies on
    // it.
    void StartWith(const std::vector<MergePanelUnit>& units) {
        Prefs::SetInt(PREF_UPGRADE, 6);
        StoreResumableLevel(0);
        StoreBoard(units);
        LaunchIntoMergePhase();
        ASSERT_EQ(Board().GetUnitsOnGrid().size(), units.size());
    }
    // A missing unit counts as not standing there; the tolerance absorbs rounding left by the
    // glide.
    static bool StandsOn(const Unit* unit, int cell) {
        return unit && Vec3::Distance(unit->Node().Position(), OnCell(cell)) < 1e-3f;
    }
};

TEST_F(BoardDrag, ReleasedOverItsOwnCellTheUnitSnapsBack) {
    StartWith({{0, "1", 0}});
    Unit* unit = UnitAt(0);
    Drag(*unit, OnCell(0) + Vec3(0.4f, 0.0f, 0.3f));
    // Checked before Settle: one frame after the release the unit is still on its way back, which
    // proves that the drag did move it.
    EXPECT_FALSE(StandsOn(unit, 0));
    Settle();
    EXPECT_TRUE(StandsOn(unit, 0));
    EXPECT_EQ(UnitAt(0), unit);
    EXPECT_EQ(Board().selectedUnit, nullptr);
}

TEST_F(BoardDrag, ReleasedOverAFreeCellTheUnitMovesThereAndItsOldCellIsFree) {
    StartWith({{0, "1", 0}});
    Unit* unit = UnitAt(0);
    Drag(*unit, OnCell(3));
    // The cells already change hands in the frame of the release, before the glide ends.
    EXPECT_EQ(UnitAt(3), unit);
    EXPECT_EQ(UnitAt(0), nullptr);
    Settle();
    EXPECT_TRUE(StandsOn(unit, 3));
}

TEST_F(BoardDrag, ReleasedOverAnEqualUnitTheTwoMergeIntoTheTargetsCell) {
    StartWith({{0, "1", 0}, {5, "1", 0}});
    Drag(*UnitAt(0), OnCell(5));
    Settle();
    // Two level 0 units of kind 1 leave a single level 1 unit on cell 5, and cell 0 is empty.
    EXPECT_THAT(Occupied(), ElementsAre("5:1/1"));
    EXPECT_TRUE(StandsOn(UnitAt(5), 5));
    EXPECT_EQ(SavedBoard()->mergePanelUnits, (std::vector<MergePanelUnit>{{5, "1", 1}}));
}

TEST_F(BoardDrag, ReleasedOverAUnitOfAnotherKindOrLevelTheUnitReturnsHome) {
    StartWith({{0, "1", 0}, {1, "2", 0}, {4, "1", 1}});
    // Cell 1 differs in kind and cell 4 in level. A refused drop restores the board, so the second
    // round starts from the same state.
    for (int target : {1, 4}) {
        SCOPED_TRACE(target);
        Unit* unit = UnitAt(0);
        Drag(*unit, OnCell(target));
        Settle();
        EXPECT_TRUE(StandsOn(unit, 0));
        EXPECT_THAT(Occupied(), ElementsAre("0:1/0", "1:2/0", "4:1/1"));
    }
}

TEST_F(BoardDrag, ReleasedOverACellWhoseUnitStandsAsideTheDropTriesToMergeWithIt) {
    struct Case {
        const char* what;
        const char* kind;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"equal", "1", {"1:1/1"}},
        {"other kind", "2", {"0:1/0", "1:2/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith({{0, "1", 0}, {1, c.kind, 0}});
        // The cell's unit has been nudged off the drop ray: only the cell is hit.
        Unit* aside = UnitAt(1);
        // The shift of 0.75 is larger than the 0.4 radius of the unit's capsule.
        aside->Node().SetPosition(OnCell(1) + Vec3(0.0f, 0.0f, 0.75f));
        Unit* dragged = UnitAt(0);
        Drag(*dragged, OnCell(1));
        Settle();
        EXPECT_EQ(Occupied(), c.after);
        // Two remaining units mean that the merge was refused. After a merge the dragged unit may
        // be gone, so its pointer must not be used.
        if (c.after.size() == 2) {
            EXPECT_TRUE(StandsOn(dragged, 0));
        }
    }
}

TEST_F(BoardDrag, ReleasedOutsideTheBoardTheUnitReturnsHome) {
    StartWith({{0, "1", 0}});
    Unit* unit = UnitAt(0);
    // Cell 0 lies at z = -0.8, so the release is at z = 4.2, well past the last row at 0.8.
    Drag(*unit, OnCell(0) + Vec3(0.0f, 0.0f, 5.0f));
    Settle();
    EXPECT_TRUE(StandsOn(unit, 0));
    EXPECT_EQ(UnitAt(0), unit);
}

TEST_F(BoardDrag, APressOnEmptyDeckPicksNothingAndMovesNothing) {
    StartWith({{0, "1", 0}, {1, "1", 0}});
    // Cell 3 is free, so the press is registered but selects no unit. The path then runs from one
    // unit to its equal, which would merge them if a unit were picked up during the move.
    Press(ScreenOf(OnCell(3)));
    EXPECT_TRUE(Board().isTuched);
    EXPECT_EQ(Board().selectedUnit, nullptr);
    GetPointer().Move(ScreenOf(OnCell(0)));
    Frames(1);
    GetPointer().Release(ScreenOf(OnCell(1)));
    Frames(1);
    Settle();
    EXPECT_FALSE(Board().isTuched);
    EXPECT_TRUE(StandsOn(UnitAt(0), 0));
    EXPECT_TRUE(StandsOn(UnitAt(1), 1));
    EXPECT_THAT(Occupied(), ElementsAre("0:1/0", "1:1/0"));
}

TEST_F(BoardDrag, TheUnitFollowsTheFingerInTheHorizontalPlane) {
    StartWith({{0, "1", 0}});
    Unit* unit = UnitAt(0);
    Vec3 start = unit->Node().Position();
    Press(ScreenOf(start));
    EXPECT_EQ(Board().selectedUnit, unit);
    MoveTo(start, start + Vec3(1.0f, 0.0f, 1.5f));
    // Read while the unit is still held, since a release would send it gliding to a cell.
    Vec3 now = unit->Node().Position();
    EXPECT_NEAR(now.y, start.y, 1e-3f);
    EXPECT_NEAR(now.x, start.x + 1.0f, 1e-3f);
    EXPECT_NEAR(now.z, start.z + 1.5f, 1e-3f);
}

TEST_F(BoardDrag, TheHintShowsWhetherTheUnitUnderTheDraggedOneWouldMerge) {
    StartWith({{0, "1", 0}, {1, "1", 0}, {4, "2", 0}});
    Unit* dragged = UnitAt(0);
    Vec3 from = dragged->Node().Position();
    Press(ScreenOf(from));
    struct Step {
        const char* over;
        Vec3 target;
        bool plus;
        bool minus;
    };
    const Step steps[] = {
        {"equal unit", OnCell(1), true, false},
        {"empty deck", OnCell(3), false, false},
        {"other kind", OnCell(4), false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.over);
        MoveTo(from, s.target);
        EXPECT_EQ(PlusShown(), s.plus);
        EXPECT_EQ(MinusShown(), s.minus);
        // A stop between the steps, as the empty deck gives, keeps them apart.
        Particles().StopShowingMagnets();
    }
    // The loop left the hint stopped, so it is brought up again to give the release something to
    // stop.
    MoveTo(from, OnCell(1));
    ASSERT_TRUE(PlusShown());
    // The release stops the hint, merged or not.
    GetPointer().Release(GetPointer().Position());
    Frames(1);
    EXPECT_FALSE(PlusShown());
    EXPECT_FALSE(MinusShown());
}

TEST_F(BoardDrag, OutsideTheMergePhaseThePointerDoesNothing) {
    Prefs::SetInt(PREF_UPGRADE, 6);
    StoreResumableLevel(0);
    StoreBoard({{0, "1", 0}});
    Launch();
    // The boat's arrival opens the merge phase, so the wait must come before EndMerge or the phase
    // would open again afterwards.
    Seconds(MergeManager::SLIDE_SECONDS + 0.1f);
    Board().EndMerge();
    Unit* unit = UnitAt(0);
    Drag(*unit, OnCell(3));
    Settle();
    EXPECT_EQ(Board().selectedUnit, nullptr);
    EXPECT_EQ(UnitAt(0), unit);
    EXPECT_TRUE(StandsOn(unit, 0));
    // Opened again, the drag works.
    Board().StartMerge();
    Drag(*unit, OnCell(3));
    EXPECT_EQ(UnitAt(3), unit);
}

TEST_F(BoardDrag, AUnitHeldWhenTheMergePhaseClosesGoesBackToItsCell) {
    StartWith({{0, "1", 0}});
    Unit* unit = UnitAt(0);
    Vec3 from = unit->Node().Position();
    Press(ScreenOf(from));
    MoveTo(from, OnCell(3));
    // Closing the phase has to drop the unit by itself; the release that follows comes too late to
    // place it on cell 3.
    Board().EndMerge();
    GetPointer().Release(GetPointer().Position());
    Frames(1);
    Settle();
    EXPECT_EQ(Board().selectedUnit, nullptr);
    EXPECT_EQ(UnitAt(0), unit);
    EXPECT_TRUE(StandsOn(unit, 0));
}

TEST_F(BoardDrag, OpeningTheMergePhaseTwiceConnectsTheDragOnce) {
    StartWith({{0, "1", 0}, {1, "1", 0}});
    // StartWith has already opened the phase, so this is the second opening.
    Board().StartMerge();
    // Connected twice, the release would merge and then try again with freed units.
    Drag(*UnitAt(0), OnCell(1));
    Settle();
    EXPECT_THAT(Occupied(), ElementsAre("1:1/1"));
}

// The placement helpers that the drop does not use.
} // namespace

// Forwards to the board's placement helpers. It is declared in dh itself because a struct in the
// unnamed namespace would be a different type from a dh::MergeManagerInternals named elsewhere.
struct MergeManagerInternals {
    static bool ReplaceUnit(MergeManager& board, Unit& unit) { return board.ReplaceUnit(unit); }
    static void SetToNearestFreeGrid(MergeManager& board, Unit& unit) { board.SetToNearestFreeGrid(unit); }
};

namespace {

TEST_F(BoardDrag, ReplaceUnitPutsAUnitIntoTheCellBelowIt) {
    StartWith({{0, "1", 0}});
    Unit* unit = UnitAt(0);
    unit->Node().SetPosition(OnCell(5) + Vec3(0.3f, 0.0f, 0.2f));
    LogCapture log;
    EXPECT_TRUE(MergeManagerInternals::ReplaceUnit(Board(), *unit));
    EXPECT_EQ(UnitAt(5), unit);
    // The old cell is not emptied: a cell is not tested, only claimed.
    EXPECT_EQ(UnitAt(0), unit);
    Settle();
    EXPECT_TRUE(StandsOn(unit, 5));
    // At z = 6.8 there is no cell below the unit, so the second call must fail.
    unit->Node().SetPosition(OnCell(5) + Vec3(0.0f, 0.0f, 6.0f));
    EXPECT_FALSE(MergeManagerInternals::ReplaceUnit(Board(), *unit));
    EXPECT_EQ(log.Count("ray ok"), 1);
    EXPECT_EQ(log.Count("ray fail"), 1);
}

TEST_F(BoardDrag, SetToNearestFreeGridTakesTheClosestOpenFreeCell) {
    StartWith({{0, "1", 0}, {1, "1", 0}});
    Unit* unit = UnitAt(1);
    // Nearest to cell 0, which is taken; then to cell 4.
    unit->Node().SetPosition(OnCell(0) + Vec3(0.6f, 0.0f, 0.0f));
    LogCapture log;
    MergeManagerInternals::SetToNearestFreeGrid(Board(), *unit);
    // At x = -0.2 the unit is 0.6 from cell 0 and 1.0 from cell 4, the closest free one.
    EXPECT_EQ(UnitAt(4), unit);
    Settle();
    EXPECT_TRUE(StandsOn(unit, 4));
    // Cell 0 is occupied, the unit now holds cell 4, and its former cell 1 stays claimed. Filling
    // 2, 3 and 5 therefore leaves no free cell, and the next call logs the failure.
    for (int cell : {2, 3, 5})
        Place("2", 0, cell);
    MergeManagerInternals::SetToNearestFreeGrid(Board(), *unit);
    EXPECT_EQ(log.Count("nearest ok"), 1);
    EXPECT_EQ(log.Count("nearest fail"), 1);
}

} // namespace
} // namespace dh
