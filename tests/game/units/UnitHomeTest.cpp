#include "engine/ui/Button.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/island/Level.h"
#include "game/ui/MainUI.h"

#include "engine/storage/Json.h"
#include "game/scene/StateDump.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace dh {
namespace {

enum class LastMove { BackFromARun, Drop };

// World units: far below anything a unit would be off its cell by, well above float noise.
constexpr float ON_THE_SPOT = 1e-3f;

// A unit's home is the place it stands on its cell, as the board stood it there: whatever
// the crew did on the island, and however soon after the last move on the board the
// player presses start, it comes back to that place, passing the boat's unload volume.
// Played without the tutorial, which would hold the start button back for its own steps.
class UnitHome : public test::GameFixture {
protected:
    static MergeManager& Board() { return *MergeManager::Instance(); }
    static Level::Phase Phase() { return Level::Instance()->CurrentPhase(); }
    static int Balance() { return MoneyManager::Instance()->totalMoney; }
    static bool MergePhaseOpen() { return DumpState()["mergePhaseOpen"].get<bool>(); }
    // Where the board stands a unit on the cell of that grid index.
    static Vec3 StandingPoint(int gridIndex) {
        const GridItem& cell = *Board().CurrentBoat()->GridItems()[static_cast<size_t>(gridIndex)];
        return cell.Node().Position() + Board().highOffset;
    }
    static void ExpectAt(Vec3 actual, Vec3 expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, ON_THE_SPOT) << what;
        EXPECT_NEAR(actual.y, expected.y, ON_THE_SPOT) << what;
        EXPECT_NEAR(actual.z, expected.z, ON_THE_SPOT) << what;
    }
    // Every unit on the board stands on its cell and has it as its home.
    static void ExpectEveryoneHomeOnTheirCells() {
        ASSERT_FALSE(Board().GetUnitsOnGrid().empty());
        for (auto [index, unit] : Board().GetUnitsOnGrid()) {
            const std::string what = unit->Node().Name() + " on cell " + std::to_string(index);
            ExpectAt(unit->startPos, StandingPoint(index), what + ": home");
            ExpectAt(unit->Node().Position(), StandingPoint(index), what + ": where it stands");
        }
    }
    void PressStart() { Click(*MainUI::Instance()->startButton->GetComponent<Button>()); }
    // The boat has arrived and the merge phase is open; the starter unit stands still.
    void WaitForTheBoard() {
        ASSERT_TRUE(RunUntil([] { return MergePhaseOpen(); }, 5.0f));
        Seconds(0.5f);
    }
    // Presses start and plays until the crew is back and the board is open again, then
    // lets the last glide onto the cells end unless `startAgainAtOnce`.
    void PlayARunBackToTheBoard(bool startAgainAtOnce = false) {
        PressStart();
        ASSERT_EQ(Phase(), Level::Phase::Run);
        ASSERT_TRUE(RunUntil([] { return Phase() != Level::Phase::Run; }, 40.0f));
        ASSERT_EQ(Phase(), Level::Phase::Merge);
        ASSERT_TRUE(MergePhaseOpen());
        if (!startAgainAtOnce)
            Seconds(0.5f);
    }
    // Brings the board, with the starter woodcutter as its crew, to the frame right after
    // the last move; returns the crew's cell, or -1 when the move could not be made.
    int Arrange(LastMove lastMove) {
        if (lastMove == LastMove::BackFromARun) {
            PlayARunBackToTheBoard(true);
            return HasFatalFailure() ? -1 : Board().GetUnitsOnGrid().begin()->first;
        }
        const int from = Board().GetUnitsOnGrid().begin()->first;
        const int to = FreeCell();
        if (to < 0) {
            ADD_FAILURE() << "no free cell to drop onto";
            return -1;
        }
        Drag(StandingPoint(from), StandingPoint(to));
        EXPECT_EQ(Board().GetUnitsOnGrid().begin()->first, to);
        return to;
    }
    static int FreeCell() {
        const auto& cells = Board().CurrentBoat()->GridItems();
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i]->IsFree() && cells[i]->IsUsable())
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(UnitHome, AfterARunEveryUnitStandsOnItsCellAtTheHeightTheBoardStoodItAt) {
    LaunchWithoutTutorial();
    WaitForTheBoard();
    // The woodcutter walks to the trees and back; the miner finds no rock on the first
    // island and turns home at once, from the deck.
    ASSERT_TRUE(Board().InstUnit("1", 0));
    ASSERT_TRUE(Board().InstUnit("2", 0));
    Frames(1);
    std::map<int, Unit*> crew = Board().GetUnitsOnGrid();
    ASSERT_EQ(crew.size(), 3u);

    PressStart();
    ASSERT_EQ(Phase(), Level::Phase::Run);
    for (auto [index, unit] : crew)
        ExpectAt(unit->startPos, StandingPoint(index), unit->Node().Name() + ": home as the run begins");
    ASSERT_TRUE(RunUntil([] { return Phase() != Level::Phase::Run; }, 40.0f));
    Seconds(0.5f);
    ExpectEveryoneHomeOnTheirCells();
}

struct EarlyStartCase {
    std::string name;
    LastMove lastMove;
};

TEST_F(UnitHome, StartPressedRightAfterTheLastMoveOnTheBoardStillSendsTheWorkerFromItsCell) {
    const std::vector<EarlyStartCase> table = {
        {"the frame the crew is back from a run, still gliding onto its cell", LastMove::BackFromARun},
        {"the frame after a drop onto another cell, the move onto it under way", LastMove::Drop},
    };
    for (const EarlyStartCase& c : table) {
        SCOPED_TRACE(c.name);
        // Each case on a whole island: a relaunch would resume the trees the last one felled.
        Uninstall();
        LaunchWithoutTutorial();
        WaitForTheBoard();
        const int cell = Arrange(c.lastMove);
        if (HasFatalFailure() || cell < 0)
            return;
        Unit* worker = Board().GetUnitsOnGrid().at(cell);
        // This run and the one after it each pay for what the worker brings home.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            const int before = Balance();
            PlayARunBackToTheBoard();
            if (HasFatalFailure())
                return;
            EXPECT_GT(Balance(), before);
            ExpectAt(worker->startPos, StandingPoint(cell), "home");
            ExpectAt(worker->Node().Position(), StandingPoint(cell), "where it stands");
        }
    }
}

} // namespace
} // namespace dh
