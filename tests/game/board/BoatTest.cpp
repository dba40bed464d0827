/*
 * Checks which boat the board loads and how its cells open. The tests store preferences first,
 * because a launch reads them to pick the boat and the number of open cells, then read the result
 * back through the board and the loaded boat. Upgrades go through the board, which charges money,
 * moves the boat's step and stores it for the next launch. One test builds a small hierarchy by
 * hand to pin the order of cells, and the last parses boat lists from text with no board at all.
 */
#include "game/board/Boat.h"
#include "game/board/BoatTemplates.h"

#include "game/board/BoardFixture.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

using test::BoardFixture;

class BoatTest : public BoardFixture {
protected:
    // Asks for the loaded boat at the time of the call, so after a relaunch it counts the cells of
    // the boat then on the board.
    static int OpenCells() {
        int open = 0;
        for (const Ref<GridItem>& cell : CurrentBoat().GridItems())
            open += cell->IsUsable() ? 1 : 0;
        return open;
    }
    // The cells open are exactly a prefix of the board.
    static bool OpenInOrder() {
        // Cell i must be usable exactly when i is below upgradeStep: with a step of 7 on nine
        // cells, 0 to 6 are open and 7 and 8 closed. A right count with a gap in it still fails
        // here.
        const auto& cells = CurrentBoat().GridItems();
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i]->IsUsable() != (static_cast<int>(i) < CurrentBoat().upgradeStep))
                return false;
        return true;
    }
};

TEST_F(BoatTest, AFirstRunLoadsTheFirstBoatWithItsMinimumOfCellsUnderTheAnchor) {
    Launch();
    Boat& boat = CurrentBoat();
    EXPECT_EQ(boat.Level(), 0);
    EXPECT_EQ(boat.upgradeStep, boat.minCountGriditems);
    EXPECT_EQ(OpenCells(), boat.minCountGriditems);
    EXPECT_TRUE(OpenInOrder());
    EXPECT_EQ(boat.Node().Parent(), Board().boatPoint.Get());
    // Read straight after the launch, before time has moved the anchor, so the boat still stands
    // where the slide begins.
    EXPECT_EQ(boat.Node().Position(), Vec3(ANCHOR_START_X, 0, 0));
    // The cells are the template's, in the authored order, on the grid layer.
    std::vector<BoatDefinition> authored = LoadBoats("boats.json");
    // Stops the test on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(boat.GridItems().size(), authored[0].gridItems.size());
    for (size_t i = 0; i < authored[0].gridItems.size(); ++i) {
        // Local positions are compared because the moving anchor shifts the world positions of the
        // cells.
        EXPECT_EQ(boat.GridItems()[i]->Node().LocalPosition(), authored[0].gridItems[i]);
        EXPECT_EQ(boat.GridItems()[i]->Node().Layer(), GRID_LAYER);
    }
    ASSERT_NE(boat.BoxForResurces(), nullptr);
    EXPECT_EQ(boat.BoxForResurces()->LocalPosition(), authored[0].boxForResurces);
}

TEST_F(BoatTest, UpgradesOpenOneCellEachAndLastAcrossARelaunch) {
    Launch();
    int start = CurrentBoat().upgradeStep;
    // The balance is 0 in this test, and both calls must still open a cell.
    Board().UpgradeBoat();
    Board().UpgradeBoat();
    EXPECT_EQ(CurrentBoat().upgradeStep, start + 2);
    EXPECT_EQ(OpenCells(), start + 2);
    EXPECT_TRUE(OpenInOrder());
    // Stored and flushed at once.
    EXPECT_EQ(FlushedPref(PREF_UPGRADE), start + 2);
    Relaunch();
    EXPECT_EQ(CurrentBoat().upgradeStep, start + 2);
    EXPECT_EQ(OpenCells(), start + 2);
}

TEST_F(BoatTest, TheStoredUpgradeOpensMoreThanTheMinimumButNotFewer) {
    // The second boat: nine cells, seven open without upgrades.
    Prefs::SetInt(PREF_BOAT, 1);
    // The number open is the stored count held between 7 and 9: 5 gives 7, 8 stays 8 and 40 gives
    // 9.
    for (auto [stored, open] : {std::pair{0, 7}, {5, 7}, {8, 8}, {9, 9}, {40, 9}}) {
        Prefs::SetInt(PREF_UPGRADE, stored);
        Launch();
        EXPECT_EQ(OpenCells(), open) << "Upgrade " << stored;
        EXPECT_TRUE(OpenInOrder());
    }
}

TEST_F(BoatTest, AnUpgradeIsOfferedUntilEveryCellIsOpenAndChargesThePriceOfTheBoat) {
    Prefs::SetInt(PREF_MONEY, 1000);
    Launch();
    Boat& boat = CurrentBoat();
    int cells = static_cast<int>(boat.GridItems().size());
    EXPECT_EQ(Board().GetPriceBoatUpgrade(), boat.priceUpgrade);
    int upgrades = 0;
    // The loop runs until the offer ends. If it ended for another reason than a full deck, the
    // step would fall short of the cell count checked after it.
    while (Board().CanUpgradeBoat()) {
        Board().UpgradeBoat();
        ++upgrades;
    }
    EXPECT_EQ(boat.upgradeStep, cells);
    // Each upgrade costs the same, whatever the step: at a price of 5, three upgrades would leave
    // 985.
    EXPECT_EQ(Money().totalMoney, 1000 - upgrades * boat.priceUpgrade);
    // With every cell open an upgrade charges nothing and opens nothing.
    Board().UpgradeBoat();
    EXPECT_EQ(boat.upgradeStep, cells);
    EXPECT_EQ(Money().totalMoney, 1000 - upgrades * boat.priceUpgrade);
}

TEST_F(BoatTest, FillTakesTheActiveCellsInHierarchyOrder) {
    Scene s;
    SceneNode& root = s.CreateNode("Boat");
    Boat& boat = root.AddComponent<Boat>();
    GridItem& a = root.CreateChild("A").AddComponent<GridItem>();
    SceneNode& deck = root.CreateChild("Deck");
    GridItem& b = deck.CreateChild("B").AddComponent<GridItem>();
    GridItem& hidden = deck.CreateChild("Hidden").AddComponent<GridItem>();
    // Added last, but on Deck itself, so it must come before B, which is a child of Deck. A node's
    // own cell precedes those of its children, and the order in which components were added does
    // not count.
    GridItem& c = deck.AddComponent<GridItem>();
    // Must happen before Fill, which leaves out cells on inactive nodes; otherwise the list would
    // hold four.
    hidden.Node().SetActive(false);
    boat.Fill();
    ASSERT_EQ(boat.GridItems().size(), 3u);
    EXPECT_EQ(boat.GridItems()[0], &a);
    EXPECT_EQ(boat.GridItems()[1], &c);
    EXPECT_EQ(boat.GridItems()[2], &b);
}

TEST_F(BoatTest, AStoredBoatLevelBeyondTheBoatsLoadsTheNearestBoat) {
    int last = static_cast<int>(boats.size()) - 1;
    // A level past the end falls back to the last boat and a negative one to the first.
    for (auto [stored, loaded] : {std::pair{99, last}, {-3, 0}}) {
        Prefs::SetInt(PREF_BOAT, stored);
        LogCapture log;
        Launch();
        EXPECT_EQ(CurrentBoat().Level(), loaded);
        EXPECT_TRUE(log.Contains("no boat of level " + std::to_string(stored)));
        // The key itself is left as it was.
        EXPECT_EQ(Prefs::GetInt(PREF_BOAT), stored);
    }
}

TEST(BoatList, DamagedBoatListsKeepTheBoatsBeforeTheFirstBadOne) {
    // A valid boat with two cells, one of them open. Each damaged case changes one field of it, so
    // that field alone decides the result.
    auto boat = [](int level) {
        return Json{{"level", level},
                    {"price", 10 * level},
                    {"priceUpgrade", 5},
                    {"minCountGriditems", 1},
                    {"deckSize", {4, 3}},
                    {"boxForResurces", {1, 0, 0}},
                    {"gridItems", {{0, 0, 0}, {1, 0, 0}}}};
    };
    // Boat 0, then boat 1 with one field changed, then boat 2.
    auto listWith = [&](const char* key, Json value) {
        Json second = boat(1);
        second[key] = std::move(value);
        return DumpJson(Json{{"boats", {boat(0), second, boat(2)}}});
    };
    struct Case {
        const char* what;
        std::string text;
        size_t kept;
    };
    // Some values are bad only in context: level 2 is wrong because the boat stands at index 1,
    // and a minimum of 3 because there are two cells.
    const Case cases[] = {
        {"three good boats", DumpJson(Json{{"boats", {boat(0), boat(1), boat(2)}}}), 3},
        {"not JSON", "{boats", 0},
        {"no list", "{}", 0},
        {"a list of the wrong type", R"({"boats":{}})", 0},
        {"a level out of order", listWith("level", 2), 1},
        {"a negative price", listWith("price", -1), 1},
        {"a price of the wrong type", listWith("price", "10"), 1},
        {"no cells", listWith("gridItems", Json::array()), 1},
        {"a cell that is not a point", listWith("gridItems", {{0, 0}}), 1},
        {"more open cells than cells", listWith("minCountGriditems", 3), 1},
        {"a flat deck", listWith("deckSize", {4, 0}), 1},
        {"no resource box", listWith("boxForResurces", nullptr), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        std::vector<BoatDefinition> parsed = ParseBoats(c.text, "boats.json");
        // One boat is kept in the single-field cases although boat 2 is sound: skipping only the
        // bad one would leave a gap in the levels.
        EXPECT_EQ(parsed.size(), c.kept);
        for (size_t i = 0; i < parsed.size(); ++i)
            EXPECT_EQ(parsed[i].level, static_cast<int>(i));
        // Every damaged list must log something, and the good one must log nothing.
        EXPECT_EQ(log.Lines().empty(), c.kept == 3);
    }
}

} // namespace
} // namespace dh
