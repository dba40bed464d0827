#include "game/board/MergeManager.h"

#include "game/board/BoardFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace dh {
namespace {

using test::BoardFixture;
using ::testing::ElementsAre;

class BoatPurchase : public BoardFixture {
protected:
    int PriceOfBoat(int level) const { return boats.at(static_cast<size_t>(level)).price; }
    // The first boat fully open, with units on cells 0, 3 and 5 and enough money for the
    // second boat.
    void ReadyToBuy() {
        Prefs::SetInt(PREF_MONEY, PriceOfBoat(1));
        Prefs::SetInt(PREF_UPGRADE, 6);
        StoreResumableLevel(0);
        StoreBoard({{0, "1", 0}, {3, "1", 2}, {5, "2", 1}});
        LaunchIntoMergePhase();
    }
};

TEST_F(BoatPurchase, TheNextBoatIsOfferedAtItsPriceUntilTheLastBoat) {
    Launch();
    int last = static_cast<int>(boats.size()) - 1;
    for (int level = 0; level <= last; ++level) {
        SCOPED_TRACE(level);
        Prefs::SetInt(PREF_BOAT, level);
        bool next = level < last;
        EXPECT_EQ(Board().HaveNextBoat(), next);
        EXPECT_EQ(Board().GetPriceBoat(), next ? PriceOfBoat(level + 1) : 0);
        // A balance one short of the price cannot buy; the price itself can.
        Money().totalMoney = Board().GetPriceBoat() - 1;
        EXPECT_FALSE(Board().CanBuyBoat());
        Money().totalMoney = Board().GetPriceBoat();
        EXPECT_EQ(Board().CanBuyBoat(), next);
    }
}

TEST_F(BoatPurchase, BuyingTheNextBoatKeepsEveryUnitOnItsGridIndex) {
    ReadyToBuy();
    std::map<int, Unit*> before = Board().GetUnitsOnGrid();
    Boat* oldBoat = Board().CurrentBoat();
    Board().BuyNewBoat();
    EXPECT_EQ(Prefs::GetInt(PREF_BOAT), 1);
    EXPECT_EQ(FlushedPref(PREF_BOAT), 1);
    EXPECT_EQ(Money().totalMoney, 0);
    EXPECT_EQ(CurrentBoat().Level(), 1);
    EXPECT_NE(Board().CurrentBoat(), oldBoat);
    EXPECT_EQ(Board().GetUnitsOnGrid(), before);
    // The units glide onto the new deck; the old boat is gone by the end of the frame.
    Settle();
    for (auto [index, unit] : before)
        EXPECT_LT(Vec3::Distance(unit->Node().Position(), OnCell(index)), 1e-3f) << index;
    EXPECT_EQ(Board().boatPoint->ChildCount(), 4);
    // Not saved at the purchase; the next save writes the same indexes.
    EXPECT_EQ(SavedBoard()->mergePanelUnits.size(), 3u);
    Board().Save();
    EXPECT_EQ(SavedBoard()->mergePanelUnits,
              (std::vector<MergePanelUnit>{{0, "1", 0}, {3, "1", 2}, {5, "2", 1}}));
}

TEST_F(BoatPurchase, TheUpgradeCountCarriesOverToTheNewBoat) {
    // The second boat opens seven cells by itself; nine were reached on an earlier boat.
    Prefs::SetInt(PREF_UPGRADE, 9);
    Prefs::SetInt(PREF_MONEY, PriceOfBoat(1));
    Launch();
    Board().BuyNewBoat();
    EXPECT_EQ(CurrentBoat().upgradeStep, 9);
    EXPECT_FALSE(Board().CanUpgradeBoat());
}

TEST_F(BoatPurchase, OnTheLastBoatBuyingANextBoatDoesNothing) {
    int last = static_cast<int>(boats.size()) - 1;
    Prefs::SetInt(PREF_BOAT, last);
    Prefs::SetInt(PREF_MONEY, 1000000);
    Launch();
    Boat* boat = Board().CurrentBoat();
    Board().BuyNewBoat();
    EXPECT_EQ(Board().CurrentBoat(), boat);
    EXPECT_EQ(Prefs::GetInt(PREF_BOAT), last);
    EXPECT_EQ(Money().totalMoney, 1000000);
}

TEST_F(BoatPurchase, BuyBoatOfAMissingLevelChangesNothing) {
    Prefs::SetInt(PREF_MONEY, 50);
    Launch();
    Boat* boat = Board().CurrentBoat();
    Board().BuyBoat(42);
    EXPECT_EQ(Board().CurrentBoat(), boat);
    EXPECT_EQ(Money().totalMoney, 50);
}

TEST_F(BoatPurchase, AUnitWhoseCellTheNewBoatLacksTakesTheNearestFreeCell) {
    // A smaller boat than ours ever are: two cells, one open.
    BoatDefinition small{.level = 1,
                         .price = 0,
                         .priceUpgrade = 1,
                         .minCountGriditems = 2,
                         .deckSize = {4, 3},
                         .boxForResurces = {1, 0, 0},
                         .gridItems = {{0, 0, 0}, {-1.6f, 0, 0}}};
    boats = {boats[0], MakeBoatTemplate(small)};
    Prefs::SetInt(PREF_UPGRADE, 6);
    StoreResumableLevel(0);
    StoreBoard({{0, "1", 0}, {5, "2", 0}});
    Launch();
    LogCapture log;
    Board().BuyBoat(1);
    EXPECT_THAT(Occupied(), ElementsAre("0:1/0", "1:2/0"));
    EXPECT_TRUE(log.Contains("the new boat has no cell 5"));
}

TEST_F(BoatPurchase, UnitsBoughtAfterAPurchaseUseTheNewBoatsCells) {
    ReadyToBuy();
    Board().BuyNewBoat();
    Money().totalMoney = 1000;
    Frames(1);
    for (int i = 0; i < 6; ++i)
        Board().BuyUnit("1");
    // Seven open cells on the second boat: three kept units and four bought ones.
    EXPECT_EQ(CurrentBoat().upgradeStep, 7);
    EXPECT_EQ(Board().GetUnitsOnGrid().size(), 7u);
    EXPECT_FALSE(Board().HaveFreeSpace());
}

} // namespace
} // namespace dh
