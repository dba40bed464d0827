#include "game/board/MergeData.h"
#include "game/ui/BuyButtonsPanel.h"

#include "ScreenFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dh {
namespace {

class BuyButtons : public test::ScreenFixture {
protected:
    static constexpr std::array<const char*, 4> UNIT_BUTTONS{"BuyUnit1", "BuyUnit2", "BuyUnit3", "BuyUnit4"};

    std::string VisibleUnitButtons() const {
        std::string out;
        for (const char* name : UNIT_BUTTONS)
            if (Visible(name))
                out += std::string(name).substr(7);
        return out;
    }
    // From the shipped catalogue, readable before the game starts.
    static int LevelZeroPrice(const char* id) {
        return MergeData::Load("catalogue.json")->GetUnitParamsData(id, 0)->price;
    }
};

struct UnlockCase {
    const char* name;
    int boat;
    int level;
    const char* visible; // kind ids of the visible unit buttons
};

class UnitButtonUnlocks : public BuyButtons, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnitButtonUnlocks, TheMergePhaseShowsTheUnlockedKindsOnly) {
    const UnlockCase& c = GetParam();
    Store(PREF_BOAT, c.boat);
    Store(PREF_LEVEL, c.level);
    LaunchWithoutTutorial();
    EXPECT_EQ(VisibleUnitButtons(), "");
    WaitForTheBoat();
    EXPECT_EQ(VisibleUnitButtons(), c.visible);
    // The miner's flag is set by showing its button and by nothing else.
    bool minerShown = std::string(c.visible).find('2') != std::string::npos;
    EXPECT_EQ(Prefs::HasKey(PREF_SHOW_MINER_BUTTON), minerShown);
    EXPECT_EQ(Prefs::GetInt(PREF_SHOW_MINER_BUTTON), minerShown ? 1 : 0);

    // A kind no button carries changes nothing.
    Ui().buyButtonsPanel->ShowBuyButtonByID("5", true);
    EXPECT_EQ(VisibleUnitButtons(), c.visible);
    // The run hides them all; the next merge phase brings the same ones back.
    Ui().ShowMergeWindow(false);
    EXPECT_EQ(VisibleUnitButtons(), "");
    Ui().ShowMergeWindow(true);
    EXPECT_EQ(VisibleUnitButtons(), c.visible);
}

INSTANTIATE_TEST_SUITE_P(ByBoatAndLevel, UnitButtonUnlocks,
                         ::testing::Values(UnlockCase{"FirstBoatFirstLevel", 0, 0, "1"},
                                           UnlockCase{"FirstBoatSecondLevel", 0, 1, "12"},
                                           UnlockCase{"SecondBoatFirstLevel", 1, 0, "1"},
                                           UnlockCase{"ThirdBoatFirstLevel", 2, 0, "13"},
                                           UnlockCase{"ThirdBoatLaterLevel", 2, 4, "123"},
                                           UnlockCase{"FourthBoat", 3, 1, "1234"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuyButtons, AUnitButtonIsClickableExactlyWhenTheMoneyReachesItsPrice) {
    int price = LevelZeroPrice("1");
    Store(PREF_MONEY, price - 1);
    LaunchWithoutTutorial();
    WaitForTheBoat();
    BuyButtonMono& woodcutter = BuyButtonNamed("BuyUnit1");
    // The price shown is the price the board charges.
    EXPECT_EQ(PriceOf("BuyUnit1"), std::to_string(price));
    EXPECT_EQ(PriceOf("BuyUnit2"), std::to_string(LevelZeroPrice("2")));

    // One short: greyed out in the inactive colours, and a press buys nothing.
    EXPECT_TRUE(Visible("BuyUnit1"));
    EXPECT_FALSE(Clickable("BuyUnit1"));
    EXPECT_EQ(woodcutter.back->GetColor(), woodcutter.inactive.back);
    EXPECT_EQ(woodcutter.priceText->GetColor(), woodcutter.inactive.priceText);
    Press("BuyUnit1");
    EXPECT_EQ(Board().GetAllUnits().size(), 1u);
    EXPECT_EQ(Money().totalMoney, price - 1);

    // Earning the last coin makes it pressable at once, in the active colours.
    Money().Sell(1);
    EXPECT_TRUE(Clickable("BuyUnit1"));
    EXPECT_EQ(woodcutter.back->GetColor(), woodcutter.active.back);
    EXPECT_EQ(woodcutter.icon->GetColor(), woodcutter.active.icon);
    Press("BuyUnit1");
    EXPECT_EQ(Board().GetAllUnits().size(), 2u);
    EXPECT_EQ(Money().totalMoney, 0);
    // Spent: greyed again.
    EXPECT_FALSE(Clickable("BuyUnit1"));
}

TEST_F(BuyButtons, AFullBoardGreysTheUnitButtonsWhileTheUpgradeFollowsTheMoney) {
    Store(PREF_MONEY, 1000);
    Store(PREF_LEVEL, 1);
    LaunchWithoutTutorial();
    WaitForTheBoat();
    // The first boat opens three cells: the starter and two bought units fill them.
    Press("BuyUnit1");
    Press("BuyUnit2");
    ASSERT_EQ(Board().GetAllUnits().size(), 3u);
    ASSERT_FALSE(Board().HaveFreeSpace());
    EXPECT_FALSE(Clickable("BuyUnit1"));
    EXPECT_FALSE(Clickable("BuyUnit2"));
    BuyButtonMono& miner = BuyButtonNamed("BuyUnit2");
    EXPECT_EQ(miner.back->GetColor(), miner.inactive.back);
    EXPECT_TRUE(Clickable("UpgradeButton"));
    // The unit buttons say why: "Board full" where the price stood.
    for (const char* name : {"BuyUnit1", "BuyUnit2"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(scene->FindNode(name)->FindChild("BoardFull")->ActiveInHierarchy());
        EXPECT_FALSE(scene->FindNode(name)->FindChild("PriceGroup")->ActiveInHierarchy());
    }

    // One more cell: the unit buttons come back at once.
    Press("UpgradeButton");
    EXPECT_EQ(Board().CurrentBoat()->upgradeStep, 4);
    EXPECT_TRUE(Clickable("BuyUnit1"));
    EXPECT_TRUE(Clickable("BuyUnit2"));
    EXPECT_FALSE(scene->FindNode("BuyUnit1")->FindChild("BoardFull")->ActiveInHierarchy());
    EXPECT_TRUE(scene->FindNode("BuyUnit1")->FindChild("PriceGroup")->ActiveInHierarchy());
}

// The money stays as it is while a cell comes free on a full board: the unit buttons follow
// the board's room as well.
TEST_F(BuyButtons, ACellComingFreeOnAFullBoardBringsTheUnitButtonsBack) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"two woodcutters merged",
         [this] {
             std::vector<Unit*> units = Board().GetAllUnits();
             Drag(units[0]->Node().Position(), units[1]->Node().Position());
         }},
        {"a unit's object removed, as a fallen unit's is",
         [] { Destroy(Board().GetAllUnits().front()->Node()); }},
    };
    for (const auto& [way, freeACell] : ways) {
        SCOPED_TRACE(way);
        Store(PREF_MONEY, 1000);
        LaunchWithoutTutorial();
        WaitForTheBoat();
        Press("BuyUnit1");
        Press("BuyUnit1");
        ASSERT_EQ(Board().GetAllUnits().size(), 3u);
        ASSERT_FALSE(Clickable("BuyUnit1"));
        const int balance = Money().totalMoney;

        freeACell();
        ASSERT_TRUE(RunUntil([this] { return Board().HaveFreeSpace(); }, 1.0f));
        Frames(1);
        EXPECT_EQ(Money().totalMoney, balance);
        EXPECT_TRUE(Clickable("BuyUnit1"));
    }
}

TEST_F(BuyButtons, ShowingTheButtonsChecksThemAgainAShortMomentLater) {
    Store(PREF_MONEY, 1000);
    LaunchWithoutTutorial();
    WaitForTheBoat();
    // Greyed out behind the panel's back: only a check sets it right again.
    BuyButtonNamed("BuyUnit1").SetInteractable(false);
    Frames(1);
    ASSERT_TRUE(Board().HaveFreeSpace());
    EXPECT_FALSE(Clickable("BuyUnit1"));

    // Twice in one frame, as the board does after a boat purchase: the checks land 0.05 s on.
    Ui().ShowBuyButtons(true);
    Ui().ShowBuyButtons(true);
    Seconds(0.03f);
    EXPECT_FALSE(Clickable("BuyUnit1"));
    Seconds(0.04f);
    EXPECT_TRUE(Clickable("BuyUnit1"));
}

struct BoatButtonsCase {
    const char* name;
    int boat;
    int upgrade; // open cells
    int level;
    bool upgradeShown;
    bool nextBoatShown;
    bool pictureShown;
    const char* picture;
};

class BoatButtons : public BuyButtons, public ::testing::WithParamInterface<BoatButtonsCase> {};

TEST_P(BoatButtons, TheUpgradeShowsWhileACellIsClosedThenTheNextBoatWhileThereIsOne) {
    const BoatButtonsCase& c = GetParam();
    Store(PREF_BOAT, c.boat);
    Store(PREF_UPGRADE, c.upgrade);
    Store(PREF_LEVEL, c.level);
    LaunchWithoutTutorial();
    WaitForTheBoat();
    EXPECT_EQ(Visible("UpgradeButton"), c.upgradeShown);
    EXPECT_EQ(Visible("NextBoatButton"), c.nextBoatShown);
    SceneNode* picture = scene->FindNode("BoatUnitImage");
    ASSERT_NE(picture, nullptr);
    if (c.nextBoatShown) {
        EXPECT_EQ(picture->ActiveInHierarchy(), c.pictureShown);
        EXPECT_EQ(picture->GetComponent<Image>()->Sprite(), c.picture);
        EXPECT_EQ(PriceOf("NextBoatButton"), std::to_string(Board().GetPriceBoat()));
    }
    if (c.upgradeShown) {
        EXPECT_EQ(PriceOf("UpgradeButton"), std::to_string(Board().GetPriceBoatUpgrade()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ByBoat, BoatButtons,
    ::testing::Values(
        BoatButtonsCase{"ClosedCellsOnTheFirstBoat", 0, 3, 0, true, false, false, ""},
        BoatButtonsCase{"FullFirstBoatShowsTheMinerToCome", 0, 6, 0, false, true, true, "unlock_miner"},
        // Once the miner's button has been shown, the picture has told its news.
        BoatButtonsCase{"FullFirstBoatAfterTheMinerShowed", 0, 6, 1, false, true, false, "unlock_miner"},
        BoatButtonsCase{"FullSecondBoat", 1, 9, 1, false, true, true, "unlock_fighter"},
        BoatButtonsCase{"LaterBoatsShowTheLastPicture", 3, 16, 1, false, true, true, "unlock_gunner"},
        BoatButtonsCase{"FullLastBoatShowsNeither", 8, 40, 1, false, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuyButtons, UpgradingTheLastCellSwitchesToTheNextBoatAndBuyingItBackToUpgrades) {
    Store(PREF_MONEY, 1000);
    Store(PREF_UPGRADE, 5);
    LaunchWithoutTutorial();
    WaitForTheBoat();
    const int upgrade = Board().CurrentBoat()->PriceUpgrade();
    EXPECT_EQ(PriceOf("UpgradeButton"), std::to_string(upgrade));
    Press("UpgradeButton");
    EXPECT_FALSE(Visible("UpgradeButton"));
    ASSERT_TRUE(Visible("NextBoatButton"));
    const int boat = Board().GetPriceBoat();
    EXPECT_GT(boat, 0);
    EXPECT_EQ(PriceOf("NextBoatButton"), std::to_string(boat));
    EXPECT_TRUE(Clickable("NextBoatButton"));

    Press("NextBoatButton");
    EXPECT_EQ(Prefs::GetInt(PREF_BOAT), 1);
    EXPECT_EQ(Money().totalMoney, 1000 - upgrade - boat);
    // The bigger boat has closed cells again, at its own price.
    EXPECT_TRUE(Visible("UpgradeButton"));
    EXPECT_FALSE(Visible("NextBoatButton"));
    EXPECT_EQ(PriceOf("UpgradeButton"), std::to_string(Board().CurrentBoat()->PriceUpgrade()));
}

// Only a damaged key names a boat below the first or past the last: it reads as the nearest
// boat there is, for the deck, the unlocked kinds and the boat on offer alike.
TEST_F(BuyButtons, ADamagedBoatKeyReadsAsTheNearestBoat) {
    struct Case {
        int stored;
        bool first; // the first boat, else the last
    };
    const Case cases[] = {{-1, true}, {-1000, true}, {99, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::DeleteAll();
        Store(PREF_BOAT, c.stored);
        Store(PREF_UPGRADE, 99);
        Store(PREF_MONEY, 1000);
        LaunchWithoutTutorial();
        WaitForTheBoat();
        const int last = static_cast<int>(Board().boatsPrefabs.size()) - 1;
        ASSERT_GE(last, 3);
        const int loaded = c.first ? 0 : last;
        EXPECT_EQ(Board().CurrentBoat()->Level(), loaded);
        EXPECT_TRUE(Visible("BuyUnit1"));
        EXPECT_EQ(Visible("BuyUnit4"), !c.first);
        EXPECT_EQ(Visible("NextBoatButton"), c.first);
        if (!c.first)
            continue;
        const int price = Board().GetPriceBoat();
        EXPECT_GT(price, 0);
        EXPECT_EQ(PriceOf("NextBoatButton"), std::to_string(price));
        Press("NextBoatButton");
        EXPECT_EQ(Prefs::GetInt(PREF_BOAT), 1);
        EXPECT_EQ(Board().CurrentBoat()->Level(), 1);
        EXPECT_EQ(Money().totalMoney, 1000 - price);
    }
}

TEST_F(BuyButtons, TheNextBoatButtonIsGreyedUntilTheMoneyReachesItsPrice) {
    Store(PREF_UPGRADE, 6);
    LaunchWithoutTutorial();
    WaitForTheBoat();
    Money().Sell(Board().GetPriceBoat() - 1);
    ASSERT_TRUE(Visible("NextBoatButton"));
    EXPECT_FALSE(Clickable("NextBoatButton"));
    Press("NextBoatButton");
    EXPECT_EQ(Prefs::GetInt(PREF_BOAT), 0);
    Money().Sell(1);
    EXPECT_TRUE(Clickable("NextBoatButton"));
}

TEST_F(BuyButtons, WhileATutorialIsRegisteredTheBoatButtonsAreRecolouredButNeverShownOrHidden) {
    Store(PREF_MONEY, 20);
    Launch();
    WaitForTheBoat();
    ASSERT_NE(TutorialManager::Instance(), nullptr);
    // The board window opens without any unit button of its own accord.
    EXPECT_TRUE(WindowShown("MergeWindow"));
    EXPECT_FALSE(Visible("BuyUnit1"));
    // The tutorial shows the next-boat button although the boat could still be upgraded...
    Ui().ShowBuyBoatButton(true);
    Ui().ShowUpgradeBoatButton(false);
    Money().Sell(10);
    // ...and the panel's checks leave that choice alone while colouring by money.
    EXPECT_TRUE(Visible("NextBoatButton"));
    EXPECT_FALSE(Visible("UpgradeButton"));
    EXPECT_FALSE(Clickable("NextBoatButton"));
    BuyButtonMono& upgrade = BuyButtonNamed("UpgradeButton");
    EXPECT_EQ(upgrade.back->GetColor(), upgrade.active.back);
}

} // namespace
} // namespace dh
