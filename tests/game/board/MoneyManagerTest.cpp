/*
 * Covers the player's balance, the counter that displays it and the selling of backpacks. The
 * balance changes at once, while the displayed number runs after it for a fraction of a second, so
 * tests let time pass before they read the label. A change made through the manager tells the
 * listeners first and then writes the preference. Some tests assign totalMoney directly to set up
 * a balance without that path.
 */
#include "game/board/MoneyManager.h"
#include "game/units/Backpack.h"

#include "game/board/BoardFixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace dh {
namespace {

using test::BoardFixture;

class MoneyTest : public BoardFixture {
protected:
    std::string Label() const { return moneyLabel->GetText(); }
    static Backpack Carrying(std::vector<ResurceItem> items) {
        Backpack backpack(10);
        backpack.SetResurceItems(std::move(items));
        return backpack;
    }
    // Only for kinds that have a price, because the result is dereferenced unchecked.
    int PriceOf(const char* kind) const { return *prices.GetPrice(kind); }
};

TEST_F(MoneyTest, AFirstRunStartsAtZeroAndWritesItUnderMoney) {
    Launch();
    EXPECT_EQ(Money().totalMoney, 0);
    // A balance of 0 also reads back from a missing key, so the key's presence is checked by
    // itself.
    EXPECT_TRUE(Prefs::HasKey(PREF_MONEY));
    EXPECT_EQ(Prefs::GetInt(PREF_MONEY), 0);
    Seconds(0.4f);
    EXPECT_EQ(Label(), "0");
}

TEST_F(MoneyTest, TheStoredBalanceLoadsAtTheSecondPhaseAndTheCounterCountsUpFromZero) {
    Prefs::SetInt(PREF_MONEY, 300);
    Launch();
    MoneyManager& money = Money();
    EXPECT_EQ(money.totalMoney, 300);
    Frames(1);
    Seconds(0.1f);
    // Partway through the animation the counter lies strictly between 0 and the balance, which was
    // already 300 before time passed.
    EXPECT_GT(money.moneyToVisual, 0);
    EXPECT_LT(money.moneyToVisual, 300);
    EXPECT_EQ(Label(), std::to_string(money.moneyToVisual));
    Seconds(0.3f);
    EXPECT_EQ(money.moneyToVisual, 300);
    EXPECT_EQ(Label(), "300");
}

TEST_F(MoneyTest, ASecondChangeWithinTheAnimationCarriesOnFromWhereTheCounterStood) {
    Launch();
    MoneyManager& money = Money();
    Seconds(0.4f);
    money.Sell(1000);
    Seconds(0.15f);
    int shown = money.moneyToVisual;
    // The second change must fall inside the first animation, or the checks below would prove
    // nothing.
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 1000);
    money.Buy(400);
    // The first animation stops where it stands: no jump to 1000 on the way.
    Frames(1);
    // One frame may move the counter a little, so up to 100 is allowed; a jump to 1000 or straight
    // to 600 would normally exceed that.
    EXPECT_LE(std::abs(money.moneyToVisual - shown), 100);
    Seconds(0.35f);
    // 1000 earned less 400 spent.
    EXPECT_EQ(money.moneyToVisual, 600);
    EXPECT_EQ(Label(), "600");
}

TEST_F(MoneyTest, EveryChangeRunsTheSettersStepsInOrderEvenWithoutChange) {
    Launch();
    MoneyManager& money = Money();
    std::vector<std::string> heard;
    money.AddOnMoneyChange([&] { heard.push_back("first " + std::to_string(money.totalMoney)); });
    CallbackList<>::Id second = money.AddOnMoneyChange(
        [&] { heard.push_back("second " + std::to_string(Prefs::GetInt(PREF_MONEY))); });
    // A marker the setter will overwrite. The second listener reading -1 proves that listeners run
    // before the write.
    Prefs::SetInt(PREF_MONEY, -1);
    // An empty backpack is worth nothing and still goes through the setter.
    money.SellBackback(Carrying({}));
    // Listeners hear the new balance before it is written under "Money".
    EXPECT_EQ(heard, (std::vector<std::string>{"first 0", "second -1"}));
    EXPECT_EQ(Prefs::GetInt(PREF_MONEY), 0);
    EXPECT_TRUE(money.RemoveOnMoneyChange(second));
    money.Sell(5);
    EXPECT_EQ(heard.back(), "first 5");
    // Two entries from the first change and one from the second, since the removed listener stays
    // silent.
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(MoneyTest, ABackpackIsWorthOnePricePerItemWhateverItsCount) {
    Launch();
    MoneyManager& money = Money();
    struct Case {
        const char* what;
        std::vector<ResurceItem> items;
        int value;
    };
    // The count inside an item does not matter: wood items of 1 and 4 fetch two prices, not five.
    const Case cases[] = {
        {"empty", {}, 0},
        {"two wood items of 1 and 4", {{"wood", 1}, {"wood", 4}}, 2 * PriceOf("wood")},
        {"wood and stone", {{"wood", 3}, {"stone", 1}}, PriceOf("wood") + PriceOf("stone")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Backpack backpack = Carrying(c.items);
        // The balance carries over from case to case, so only the difference is checked.
        int before = money.totalMoney;
        EXPECT_EQ(money.GetBackbackPrice(backpack), c.value);
        money.SellBackback(backpack);
        EXPECT_EQ(money.totalMoney, before + c.value);
        // Selling does not empty the backpack: the unit does.
        EXPECT_EQ(backpack.ResurceItems().size(), c.items.size());
    }
}

TEST_F(MoneyTest, AnItemWithoutAPriceSellsNothing) {
    Launch();
    MoneyManager& money = Money();
    money.Sell(10);
    // The wood has a price, yet the sale adds nothing: one unpriced item makes the whole backpack
    // worth 0.
    money.SellBackback(Carrying({{"wood", 1}, {"gold", 1}}));
    EXPECT_EQ(money.totalMoney, 10);
    EXPECT_EQ(money.GetBackbackPrice(Carrying({{"gold", 1}})), 0);
}

TEST_F(MoneyTest, BuyingTestsOnlyWhereAskedAndMayGoNegative) {
    Prefs::SetInt(PREF_MONEY, 300);
    Launch();
    MoneyManager& money = Money();
    EXPECT_TRUE(money.CanBuy(300));
    EXPECT_FALSE(money.CanBuy(301));
    EXPECT_FALSE(money.TryBuy(301));
    EXPECT_EQ(money.totalMoney, 300);
    EXPECT_TRUE(money.TryBuy(100));
    EXPECT_EQ(money.totalMoney, 200);
    // Buy itself does not test the balance, so 200 less 500 gives -300. Callers that must not go
    // into debt use TryBuy or ask CanBuy first.
    money.Buy(500);
    EXPECT_EQ(money.totalMoney, -300);
    EXPECT_EQ(Prefs::GetInt(PREF_MONEY), -300);
    Seconds(0.4f);
    EXPECT_EQ(Label(), "-300");
}

TEST_F(MoneyTest, CanBuyAnithingLooksAtTheCheapestOfTheFirstThreeKinds) {
    // Prices of 10, 25, 40 for kinds 1 to 3 and 5 for kind 4.
    for (auto [kind, price] : {std::pair{"1", 10}, {"2", 25}, {"3", 40}, {"4", 5}})
        catalogue->miners[static_cast<size_t>(std::stoi(kind) - 1)].minersLevelParams[0].price = price;
    Launch();
    MoneyManager& money = Money();
    // A balance of 7 would pay for kind 4 at 5, but that kind is not looked at. The cheapest of
    // the first three costs 10, so 9 fails and 10 passes.
    for (auto [balance, expected] : {std::pair{7, false}, {9, false}, {10, true}, {100, true}}) {
        money.totalMoney = balance;
        EXPECT_EQ(money.CanBuyAnithing(), expected) << balance;
    }
}

TEST_F(MoneyTest, TheBalanceStopsAtTheLimitsOfThirtyTwoBits) {
    Prefs::SetInt(PREF_MONEY, INT_MAX - 5);
    Launch();
    MoneyManager& money = Money();
    // The sum would pass INT_MAX by 95. It must stop at the limit, as signed overflow is undefined
    // in C++.
    money.Sell(100);
    EXPECT_EQ(money.totalMoney, INT_MAX);
    money.totalMoney = INT_MIN + 5;
    money.Buy(100);
    EXPECT_EQ(money.totalMoney, INT_MIN);
}

TEST_F(MoneyTest, SaveMoneyWritesTheKeyWithoutFlushing) {
    Launch();
    // Puts the starting 0 on disk, so the last check can tell a flushed 77 from one held only in
    // memory.
    Prefs::Save();
    MoneyManager& money = Money();
    money.totalMoney = 77;
    money.SaveMoney();
    EXPECT_EQ(Prefs::GetInt(PREF_MONEY), 77);
    EXPECT_EQ(FlushedPref(PREF_MONEY), 0);
}

} // namespace
} // namespace dh
