#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"
#include "game/island/Level.h"
#include "game/ui/FinishUnitSellPanel.h"
#include "game/ui/LevelCompleteReward.h"
#include "game/units/Unit.h"

#include "ScreenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

// The screen over whole runs of the first level, pressed as a player would.
class ScreenThroughALevel : public test::ScreenFixture {
protected:
    static constexpr float RUN_LIMIT = 60.0f; // seconds; a first-level run takes about ten

    bool BackOnTheBoard() const { return WindowShown("MergeWindow"); }
    bool Decided() const { return WindowShown("LevelCompleteWindow") || WindowShown("RestartWindow"); }
    // Start pressed; true when the run ended within the limit.
    bool Run() {
        Press("StartButton");
        EXPECT_FALSE(BackOnTheBoard());
        return RunUntil([this] { return BackOnTheBoard() || Decided(); }, RUN_LIMIT);
    }
    // The line of a widget: the text on the node or the first one under it.
    std::string TextOf(std::string_view name) const {
        return scene->FindNode(name)->GetComponentsInChildren<Text>(true).front()->GetText();
    }
    std::vector<std::string> SaleLabels() const {
        std::vector<std::string> out;
        for (const Text* label : FinishUnitSellPanel::Instance()->Node().GetComponentsInChildren<Text>(true))
            out.push_back(label->GetText());
        return out;
    }
};

TEST_F(ScreenThroughALevel, RunsComeBackToTheBoardUntilTheIslandIsClearedThenContinueOpensTheNextLevel) {
    LaunchWithoutTutorial();
    WaitForTheBoat();
    EXPECT_EQ(TextOf("LevelText"), "Level 1");
    EXPECT_EQ(TextOf("IslandProgress"), "3 of 3 left");
    int runs = 0;
    int spent = 0;
    while (!Decided()) {
        ASSERT_LT(runs++, 10) << "the first island was not cleared";
        ASSERT_TRUE(Run());
        if (Decided())
            break;
        // Back on the board: the buttons follow what the run earned.
        EXPECT_TRUE(Visible("BuyUnit1"));
        EXPECT_TRUE(Visible("StartButton"));
        EXPECT_EQ(Clickable("BuyUnit1"), Money().CanBuy(std::stoi(PriceOf("BuyUnit1"))));
        while (Clickable("BuyUnit1")) {
            spent += std::stoi(PriceOf("BuyUnit1"));
            Press("BuyUnit1");
        }
    }
    ASSERT_TRUE(WindowShown("LevelCompleteWindow"));
    EXPECT_FALSE(WindowShown("RestartWindow"));
    EXPECT_FALSE(BackOnTheBoard());
    // Every unit on the board was sold at half price, one label each.
    std::vector<Unit*> crew = Board().GetAllUnits();
    std::vector<std::string> expected;
    for (const Unit* unit : crew)
        expected.push_back(std::string("+").append(std::to_string(unit->unitParamsData->price / 2)));
    EXPECT_EQ(SaleLabels(), expected);
    EXPECT_FALSE(expected.empty());
    // The window tells what the level paid: all the island's sales (what the balance
    // holds beside the crew's sale and the purchases), the crew's sale, and the total
    // counted up to their sum; then what comes next.
    int sale = 0;
    for (const Unit* unit : crew)
        sale += unit->unitParamsData->price / 2;
    const int island = Money().totalMoney - sale + spent;
    EXPECT_GT(island, 0);
    EXPECT_EQ(TextOf("IslandPay"), "Island  +" + std::to_string(island));
    EXPECT_EQ(TextOf("SalePay"), "Crew sold  +" + std::to_string(sale));
    EXPECT_NE(TextOf("TotalPay"), "Total  +" + std::to_string(island + sale)) << "it counts up";
    Seconds(LevelCompleteReward::COUNT_SECONDS + 0.1f);
    EXPECT_EQ(TextOf("TotalPay"), "Total  +" + std::to_string(island + sale));
    EXPECT_EQ(TextOf("NextUnlock"), "Next: Miners");
    EXPECT_EQ(TextOf("IslandProgress"), "0 of 3 left");

    int balance = Money().totalMoney;
    Press("CompleteButton");
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 1);
    EXPECT_EQ(LevelManager::Instance()->currentLevel, 1);
    EXPECT_FALSE(WindowShown("LevelCompleteWindow"));
    EXPECT_TRUE(SaleLabels().empty());
    WaitForTheBoat();
    EXPECT_EQ(Money().totalMoney, balance);
    // The second level offers the miner too.
    EXPECT_TRUE(Visible("BuyUnit1"));
    EXPECT_TRUE(Visible("BuyUnit2"));
}

TEST_F(ScreenThroughALevel, ALostCrewWithNoMoneyLeftShowsTheRestartWhichPlaysTheSameLevelAgain) {
    LaunchWithoutTutorial();
    WaitForTheBoat();
    ASSERT_EQ(Money().totalMoney, 0);
    Press("StartButton");
    Frames(10);
    // The only woodcutter falls ashore, as under an enemy's blows.
    Unit* woodcutter = Board().GetAllUnits().front();
    woodcutter->TakeDamage(woodcutter->Health() + 1.0f);
    ASSERT_TRUE(RunUntil([this] { return Decided() || BackOnTheBoard(); }, RUN_LIMIT));
    ASSERT_TRUE(WindowShown("RestartWindow"));
    EXPECT_FALSE(WindowShown("LevelCompleteWindow"));
    EXPECT_FALSE(BackOnTheBoard());

    Press("RestartButton");
    EXPECT_EQ(scene->LoadCount(), 2);
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 0);
    EXPECT_FALSE(WindowShown("RestartWindow"));
    WaitForTheBoat();
    EXPECT_TRUE(BackOnTheBoard());
    EXPECT_TRUE(Visible("StartButton"));
}

} // namespace
} // namespace dh
