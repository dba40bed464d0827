/*
 * Checks the main screen: which windows and buttons show in each phase, what the buttons lead to,
 * and what the state dump reports. Tests store prefs first, launch, and mostly wait for the boat,
 * because the merge window opens only once it has arrived. Windows that normally end a run are
 * opened by calling MainUI directly, so no run has to be played. Moving on and restarting both
 * reload the scene, which shows in LoadCount.
 */
#include "engine/storage/DataFolder.h"
#include "game/flow/LevelManager.h"

#include "ScreenFixture.h"
#include "engine/storage/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace dh {
namespace {

class MainScreen : public test::ScreenFixture {};

TEST_F(MainScreen, StartHidesTheMergeWindowAndBeginsTheRun) {
    LaunchWithoutTutorial();
    EXPECT_FALSE(WindowShown("MergeWindow"));
    WaitForTheBoat();
    ASSERT_TRUE(WindowShown("MergeWindow"));
    ASSERT_TRUE(Clickable("StartButton"));
    // The island saves itself as the run begins.
    ASSERT_TRUE(DataFolder::Delete("level.json"));

    Press("StartButton");
    EXPECT_FALSE(WindowShown("MergeWindow"));
    EXPECT_FALSE(Visible("StartButton"));
    EXPECT_FALSE(Visible("BuyUnit1"));
    // The file was deleted just before the press, so finding it again means that starting the run
    // wrote it.
    EXPECT_TRUE(DataFolder::Exists("level.json"));
    EXPECT_FALSE(State()["mergePhaseOpen"].get<bool>());
}

TEST_F(MainScreen, TheLevelCompleteWindowCoversTheBoardAndItsButtonMovesOnToTheNextLevel) {
    // Enough for a purchase, so that the press on BuyUnit1 can fail only because of the window
    // above it.
    Store(PREF_MONEY, 100);
    LaunchWithoutTutorial();
    WaitForTheBoat();
    Ui().LevelComplite();
    ASSERT_TRUE(WindowShown("LevelCompleteWindow"));
    // The window takes every press: the buy button under it does not react.
    Press("BuyUnit1");
    // One is the starter unit alone; a press that got through would have made it two.
    EXPECT_EQ(Board().GetAllUnits().size(), 1u);

    Press("CompleteButton");
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 1);
    // The launch counts as the first load and the move to the next level as the second.
    EXPECT_EQ(scene->LoadCount(), 2);
    EXPECT_FALSE(WindowShown("LevelCompleteWindow"));
    EXPECT_EQ(LevelManager::Instance()->currentLevel, 1);
}

TEST_F(MainScreen, TwoTapsOnContinueWithinOneFrameMoveOnByOneLevel) {
    LaunchWithoutTutorial();
    WaitForTheBoat();
    Ui().LevelComplite();
    Vec2 at = scene->System<UiSystem>().NodeRect(ButtonNamed("CompleteButton").Node()).Center();
    // Both taps are fed in before a single frame runs. If each were acted on, the level would end
    // at 2 with three loads.
    for (int tap = 0; tap < 2; ++tap) {
        Finger().Press(at);
        Finger().Release(at);
    }
    Frames(1);
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 1);
    EXPECT_EQ(scene->LoadCount(), 2);
}

TEST_F(MainScreen, TheRestartWindowsButtonLoadsTheSameLevelAgain) {
    // A level other than zero tells a true reload apart from a reset to 0 or a step on to 3.
    Store(PREF_LEVEL, 2);
    LaunchWithoutTutorial();
    WaitForTheBoat();
    Ui().ShowRestart();
    ASSERT_TRUE(WindowShown("RestartWindow"));
    EXPECT_FALSE(WindowShown("LevelCompleteWindow"));

    Press("RestartButton");
    EXPECT_EQ(scene->LoadCount(), 2);
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 2);
    EXPECT_FALSE(WindowShown("RestartWindow"));
    // The fresh screen comes back with the boat.
    WaitForTheBoat();
    EXPECT_TRUE(Visible("BuyUnit1"));
}

TEST_F(MainScreen, WithATutorialRegisteredTheBoardWindowOpensWithoutUnitButtons) {
    // Launch keeps the tutorial, unlike the call used by the other tests.
    Launch();
    WaitForTheBoat();
    ASSERT_NE(TutorialManager::Instance(), nullptr);
    EXPECT_TRUE(WindowShown("MergeWindow"));
    for (const char* name : {"BuyUnit1", "BuyUnit2", "BuyUnit3", "BuyUnit4"})
        EXPECT_FALSE(Visible(name)) << name;
    // The tutorial picks the buttons one by one, through the same unlock rules.
    Ui().ShowWoodmanButton(true);
    // The request does not override the unlock rules: BuyUnit3 stays hidden on this level, while
    // the woodman's button appears.
    Ui().ShowArmyButton(true);
    EXPECT_TRUE(Visible("BuyUnit1"));
    EXPECT_FALSE(Visible("BuyUnit3"));
    Ui().ShowStartButton(false);
    EXPECT_FALSE(Visible("StartButton"));
}

TEST_F(MainScreen, EveryButtonScriptsPressIsThereUnderItsName) {
    LaunchWithoutTutorial();
    for (const char* name : {"StartButton", "BuyUnit1", "BuyUnit2", "BuyUnit3", "BuyUnit4", "NextBoatButton",
                             "UpgradeButton", "CompleteButton", "RestartButton"}) {
        // There is no wait for the boat, so buttons in windows that are still hidden must be found
        // too.
        SceneNode* node = scene->FindNode(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_NE(node->GetComponent<Button>(), nullptr) << name;
    }
    // The controller's boat buttons are the panel's.
    EXPECT_EQ(Ui().buyBoatButton.Get(), &Ui().buyButtonsPanel->buyButtonBoat->Node());
    EXPECT_EQ(Ui().upgradeBoatButton.Get(), &Ui().buyButtonsPanel->buyButtonUpgrade->Node());
}

TEST_F(MainScreen, TheStateDumpShowsTheScreenAsThePlayerSeesIt) {
    // Covers the price of 10, so BuyUnit1 is clickable, and shows up unchanged as the money text.
    Store(PREF_MONEY, 15);
    LaunchWithoutTutorial();
    WaitForTheBoat();
    Json screen = State()["screen"];
    // Whole objects are compared, so a missing or additional field in the dump fails as well.
    EXPECT_EQ(screen["buttons"]["BuyUnit1"], (Json{{"visible", true}, {"clickable", true}, {"price", "10"}}));
    EXPECT_EQ(screen["buttons"]["BuyUnit2"],
              (Json{{"visible", false}, {"clickable", false}, {"price", "20"}}));
    EXPECT_EQ(screen["buttons"]["StartButton"],
              (Json{{"visible", true}, {"clickable", true}, {"price", nullptr}}));
    EXPECT_EQ(screen["windows"],
              (Json{{"MergeWindow", true}, {"LevelCompleteWindow", false}, {"RestartWindow", false}}));
    EXPECT_EQ(screen["moneyText"], "15");
    // Null rather than a missing step number, since this launch has no tutorial.
    EXPECT_EQ(screen["tutorialStep"], nullptr);
}

} // namespace
} // namespace dh
