/*
 * Checks what FinishUnitSellPanel::SetAll does with the units on the board: it credits half of
 * each unit's price to the money manager and puts up a text label for it under the panel's node.
 * The tests launch the game, arrange the board, call SetAll once and read the outcome back from
 * the balance, the prefs and the labels. Labels are matched to units by index, so both must come
 * in the same order.
 */
#include "game/ui/FinishUnitSellPanel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/UnitParamsData.h"

#include "ScreenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace dh {
namespace {

class SalePanel : public test::ScreenFixture {
protected:
    static FinishUnitSellPanel& Panel() { return *FinishUnitSellPanel::Instance(); }
    static std::vector<Text*> Labels() { return Panel().Node().GetComponentsInChildren<Text>(true); }
    static Vec2 AnchoredPosition(const Text& label) {
        return label.Node().GetComponent<RectTransform>()->AnchoredPosition();
    }
    void StartOnAFullerBoat() {
        // Has to be stored before the launch. The tests then rely on room for six units on the
        // board: the starter and five more.
        Store(PREF_UPGRADE, 6);
        LaunchWithoutTutorial();
        WaitForTheBoat();
    }
};

TEST_F(SalePanel, EachUnitSellsForHalfItsPriceRoundedDownWithItsOwnLabel) {
    StartOnAFullerBoat();
    // Prices as the catalogue could hold them, set on the units themselves.
    const std::vector<int> prices{25, 1, 10, 0};
    // Sized once and never grown, because the units keep pointers to these elements and a
    // reallocation would leave them dangling.
    std::vector<UnitParamsData> params(prices.size());
    // Counts from 1 because the launch already put one unit on the board.
    for (size_t i = 1; i < prices.size(); ++i)
        ASSERT_TRUE(Board().InstUnit("1", 0));
    std::vector<Unit*> units = Board().GetAllUnits();
    ASSERT_EQ(units.size(), prices.size());
    for (size_t i = 0; i < units.size(); ++i) {
        params[i].price = prices[i];
        units[i]->unitParamsData = &params[i];
    }
    int before = Money().totalMoney;
    int credits = 0;
    // Credits of zero notify too: the units priced 1 and 0 add nothing, yet four calls are
    // expected.
    Money().AddOnMoneyChange([&] { ++credits; });

    Panel().SetAll();
    // Each price is halved on its own: 25 gives 12, 1 gives 0, 10 gives 5. Halving the sum of 36
    // would give 18, not 17.
    EXPECT_EQ(Money().totalMoney, before + 12 + 0 + 5 + 0);
    // One credit per unit, each one stored and told to the buttons.
    EXPECT_EQ(credits, 4);
    EXPECT_EQ(Prefs::GetInt(PREF_MONEY), Money().totalMoney);
    std::vector<Text*> labels = Labels();
    ASSERT_EQ(labels.size(), 4u);
    std::vector<std::string> texts;
    for (const Text* label : labels)
        texts.push_back(label->GetText());
    EXPECT_EQ(texts, (std::vector<std::string>{"+12", "+0", "+5", "+0"}));
    // Each label starts one unit above its unit, projected onto the screen.
    for (size_t i = 0; i < units.size(); ++i) {
        // No frame has run since SetAll, so the labels have not begun to rise and still stand at
        // their starting points.
        Vec2 start = ScreenPointOf(units[i]->Node().Position() + Vec3{0.0f, 1.0f, 0.0f});
        EXPECT_NEAR((AnchoredPosition(*labels[i]) - start).Length(), 0.0f, 1e-3f);
    }
}

TEST_F(SalePanel, TheLabelsRiseByTheirOwnHeightAndFadeOutButStay) {
    StartOnAFullerBoat();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Board().InstUnit("2", 0));
    Panel().SetAll();
    std::vector<Text*> labels = Labels();
    ASSERT_EQ(labels.size(), 6u);
    std::vector<Vec2> starts;
    for (const Text* label : labels)
        starts.push_back(AnchoredPosition(*label));

    // Long enough for the rise to end while the fade still runs.
    Seconds(1.05f);
    std::vector<float> rises;
    for (size_t i = 0; i < labels.size(); ++i) {
        Vec2 moved = AnchoredPosition(*labels[i]) - starts[i];
        EXPECT_FLOAT_EQ(moved.x, 0.0f);
        EXPECT_GE(moved.y, 50.0f);
        EXPECT_LE(moved.y, 149.0f);
        // A rise is a whole number of units from 50 to 149; the tolerance only absorbs float
        // error.
        EXPECT_NEAR(moved.y, std::round(moved.y), 1e-3f);
        rises.push_back(moved.y);
        // Still fading: the fade takes longer than the rise.
        EXPECT_GT(labels[i]->Alpha(), 0.0f);
    }
    // Fails only if all six rises are equal; some of them may coincide.
    EXPECT_NE(std::count(rises.begin(), rises.end(), rises.front()), static_cast<long>(rises.size()));

    Seconds(0.5f);
    for (const Text* label : labels)
        EXPECT_FLOAT_EQ(label->Alpha(), 0.0f);
    Seconds(2.0f);
    // Faded labels stay in the tree, so code that counts them must not take invisible for gone.
    EXPECT_EQ(Labels().size(), 6u);
}

TEST_F(SalePanel, AnEmptyBoardCreditsNothingAndShowsNoLabel) {
    StartOnAFullerBoat();
    for (Unit* unit : Board().GetAllUnits())
        Destroy(unit->Node());
    // Gives the destroyed nodes a frame to leave the board before it is read.
    Frames(1);
    ASSERT_TRUE(Board().GetAllUnits().empty());
    int before = Money().totalMoney;
    Panel().SetAll();
    EXPECT_EQ(Money().totalMoney, before);
    EXPECT_TRUE(Labels().empty());
}

} // namespace
} // namespace dh
