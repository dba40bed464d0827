#include "game/board/NewBoatSail.h"

#include "engine/physics/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/board/Boat.h"
#include "game/board/GridItem.h"
#include "game/units/Unit.h"

#include "game/ui/ScreenFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace dh {
namespace {

constexpr float SAIL = NewBoatSail::OUT_SECONDS + NewBoatSail::IN_SECONDS;

// The game past its tutorial, the first boat fully open with three woodcutters bought
// through the screen (so the board is saved), and money for the second boat and more.
class NewBoatSailing : public test::ScreenFixture {
protected:
    static constexpr int MONEY = 100000;

    void SetUp() override {
        ScreenFixture::SetUp();
        Store(PREF_LEVEL, 2);
        Store(PREF_UPGRADE, 6);
        Store(PREF_MONEY, MONEY);
        Launch();
        WaitForTheBoat();
        Press("BuyUnit1");
        Press("BuyUnit1");
        ASSERT_EQ(Board().GetUnitsOnGrid().size(), 3u);
        ASSERT_TRUE(Visible("NextBoatButton"));
    }

    SceneNode& Anchor() const { return *scene->FindNode("boatPoint"); }
    // Kind and level per occupied cell, "index:kind/level".
    static std::vector<std::string> Crew() {
        std::vector<std::string> crew;
        for (const auto& [index, unit] : Board().GetUnitsOnGrid())
            crew.push_back(std::to_string(index) + ":" + unit->id + "/" + std::to_string(unit->level));
        return crew;
    }
    // Every unit of the board stands on its own cell of the current boat.
    static void ExpectEveryUnitOnItsCell() {
        const std::vector<Ref<GridItem>>& cells = Board().CurrentBoat()->GridItems();
        for (const auto& [index, unit] : Board().GetUnitsOnGrid())
            EXPECT_LT(
                Vec3::Distance(unit->Node().Position(),
                               cells[static_cast<size_t>(index)]->Node().Position() + Board().highOffset),
                1e-3f)
                << "cell " << index;
    }
    bool Pressable(std::string_view name) const {
        const UiSystem& ui = scene->System<UiSystem>();
        Button& button = ButtonNamed(name);
        return button.Node().ActiveInHierarchy() &&
               ui.ClickableButtonAt(ui.NodeRect(button.Node()).Center()) == &button;
    }
    void BuyTheBoat() {
        price = Board().GetPriceBoat();
        Press("NextBoatButton");
        ASSERT_EQ(Prefs::GetInt(PREF_BOAT), 1);
    }

    int price = 0;
};

TEST_F(NewBoatSailing, TheOldHullSailsOutWithTheCrewAndTheNewOneSailsInFramedAsAtStartUp) {
    const Vec3 framedBefore = Camera::Main()->Node().Position();
    std::map<Unit*, Vec3> onTheOldDeck;
    for (const auto& [index, unit] : Board().GetUnitsOnGrid())
        onTheOldDeck[unit] = unit->Node().Position() - Anchor().Position();
    const std::vector<std::string> crew = Crew();

    BuyTheBoat();
    // The purchase is done at once; only what is drawn moves.
    EXPECT_EQ(Money().totalMoney, MONEY - 2 * Board().mergeData->GetUnitParamsData("1", 0)->price - price);
    EXPECT_EQ(Board().CurrentBoat()->Level(), 1);
    EXPECT_EQ(Crew(), crew);
    EXPECT_TRUE(Board().BoatSailing());

    // On the way out: the old hull is the one on show and framed, the crew rides on it.
    Seconds(NewBoatSail::OUT_SECONDS * 0.7f);
    ASSERT_TRUE(Board().BoatOnShow());
    EXPECT_EQ(Board().BoatOnShow()->Level(), 0);
    EXPECT_LT(Anchor().Position().x, -1.0f);
    EXPECT_LT(Vec3::Distance(Camera::Main()->Node().Position(), framedBefore), 1e-5f);
    for (const auto& [unit, offset] : onTheOldDeck)
        EXPECT_LT(Vec3::Distance(unit->Node().Position() - Anchor().Position(), offset), 1e-3f);

    // On the way in: the crew on the new deck, the old hull gone.
    Seconds(NewBoatSail::OUT_SECONDS * 0.3f + NewBoatSail::IN_SECONDS * 0.5f);
    EXPECT_TRUE(Board().BoatSailing());
    EXPECT_EQ(Board().BoatOnShow(), Board().CurrentBoat());
    EXPECT_GT(Anchor().Position().x, 1.0f);
    ExpectEveryUnitOnItsCell();

    ASSERT_TRUE(RunUntil([] { return !Board().BoatSailing(); }, SAIL));
    EXPECT_EQ(Anchor().Position().x, 0.0f);
    EXPECT_EQ(Anchor().ChildCount(), 4) << "the new hull and its three units";
    ExpectEveryUnitOnItsCell();
    const Vec3 framedAfter = Camera::Main()->Node().Position();

    // Framed as the same boat is framed when a launch brings it in.
    Relaunch();
    WaitForTheBoat();
    ASSERT_EQ(Board().CurrentBoat()->Level(), 1);
    EXPECT_LT(Vec3::Distance(Camera::Main()->Node().Position(), framedAfter), 1e-4f);
}

TEST_F(NewBoatSailing, TapsAndDragsDuringTheSailDoNothingAndTheBoardTakesThemAgainOnceIn) {
    // A unit still held when the purchase lands goes to sea on its cell.
    Unit* held = Board().GetAllUnits().front();
    PressAt(ScreenPointOf(held->Node().Position()));
    ASSERT_EQ(Board().selectedUnit.Get(), held);
    Ui().BuyBoat();
    EXPECT_FALSE(Board().selectedUnit);
    ReleaseAt(ScreenPointOf(held->Node().Position()));
    ASSERT_TRUE(Board().BoatSailing());

    const int money = Money().totalMoney;
    const std::vector<std::string> crew = Crew();
    EXPECT_TRUE(WindowShown("SailCover"));
    auto tryEverything = [&] {
        for (const char* button : {"BuyUnit1", "UpgradeButton", "StartButton"}) {
            EXPECT_FALSE(Pressable(button)) << button;
            if (Visible(button))
                Press(button);
        }
        std::vector<Unit*> units = Board().GetAllUnits();
        Drag(units.back()->Node().Position(), units.front()->Node().Position());
        EXPECT_FALSE(Board().selectedUnit);
        EXPECT_TRUE(Board().BoatSailing()) << "the presses took longer than the sail";
    };
    {
        SCOPED_TRACE("on the way out");
        tryEverything();
    }
    ASSERT_TRUE(RunUntil([] { return Board().BoatOnShow() == Board().CurrentBoat(); }, SAIL));
    {
        SCOPED_TRACE("on the way in");
        tryEverything();
    }
    EXPECT_EQ(Money().totalMoney, money);
    EXPECT_EQ(Crew(), crew);
    EXPECT_TRUE(WindowShown("MergeWindow")) << "no run started";

    ASSERT_TRUE(RunUntil([] { return !Board().BoatSailing(); }, SAIL));
    ExpectEveryUnitOnItsCell();
    EXPECT_FALSE(WindowShown("SailCover"));
    EXPECT_TRUE(Pressable("BuyUnit1"));
    EXPECT_TRUE(Pressable("StartButton"));
    // A drag merges again: two of the woodcutters become one of the next level.
    std::vector<Unit*> units = Board().GetAllUnits();
    Drag(units[0]->Node().Position(), units[1]->Node().Position());
    Seconds(0.3f);
    EXPECT_EQ(Board().GetUnitsOnGrid().size(), 2u);
}

// Killed at any moment of the sail, the game comes back with the bought boat in place,
// every unit on it and the price paid once.
TEST_F(NewBoatSailing, AKillAtAnyMomentOfTheSailRelaunchesOnTheBoughtBoatWithTheWholeCrew) {
    const std::vector<std::string> crew = Crew();
    const int money = Money().totalMoney;
    const float moments[] = {0.0f, NewBoatSail::OUT_SECONDS * 0.5f, NewBoatSail::OUT_SECONDS + 0.05f,
                             NewBoatSail::OUT_SECONDS + NewBoatSail::IN_SECONDS * 0.5f};
    for (float moment : moments) {
        SCOPED_TRACE(moment);
        Store(PREF_BOAT, 0);
        Store(PREF_MONEY, money);
        Launch();
        WaitForTheBoat();
        ASSERT_EQ(Crew(), crew);
        BuyTheBoat();
        Seconds(moment);
        KillAndLaunch();
        WaitForTheBoat();
        EXPECT_EQ(Board().CurrentBoat()->Level(), 1);
        EXPECT_EQ(Crew(), crew);
        EXPECT_EQ(Money().totalMoney, money - price);
        EXPECT_FALSE(Board().BoatSailing());
        ExpectEveryUnitOnItsCell();
        EXPECT_TRUE(Pressable("StartButton"));
    }
}

} // namespace
} // namespace dh
