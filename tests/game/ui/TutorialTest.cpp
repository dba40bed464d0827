#include "engine/storage/Json.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelSave.h"
#include "game/flow/MergePanelUnit.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/UnitsSave.h"
#include "game/island/Level.h"
#include "game/units/Unit.h"

#include "engine/ui/Text.h"

#include "ScreenFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dh {
namespace {

// The whole game on a first play, watched through the buttons the player can see and
// the hand pointer.
class TutorialPlay : public test::ScreenFixture {
protected:
    // The tutorial's line on screen, empty while none shows.
    std::string Hint() const {
        SceneNode* panel = scene->FindNode("TutorialHint")->FindChild("Panel");
        if (!panel->ActiveInHierarchy())
            return "";
        return panel->FindChild("Text")->GetComponent<Text>()->GetText();
    }
    static TutorialManager* Guide() { return TutorialManager::Instance(); }

    // The buttons a step shows or hides, by their own flag ("shown": they appear as soon
    // as the board window does) or as the player sees them ("visible").
    std::string Buttons(bool visible) const {
        std::string out;
        for (const char* name : {"StartButton", "BuyUnit1", "BuyUnit2", "BuyUnit3", "BuyUnit4",
                                 "UpgradeButton", "NextBoatButton"}) {
            const SceneNode& node = ButtonNamed(name).Node();
            if (visible ? node.ActiveInHierarchy() : node.ActiveSelf())
                out += out.empty() ? name : std::string(" ") + name;
        }
        return out;
    }
    std::string ShownButtons() const { return Buttons(false); }
    std::string VisibleButtons() const { return Buttons(true); }

    SceneNode& Pointer() const { return *scene->FindNode("TutorialPointer"); }
    bool PointerShown() const { return Pointer().ActiveInHierarchy(); }
    Vec2 PointerAt() const { return Pointer().GetComponent<RectTransform>()->AnchoredPosition(); }
    // Where the pointer is along the line from `from` to `to`: 0 at `from`, 1 at `to`; and
    // how far off that line it is, in pixels.
    float Along(Vec2 from, Vec2 to) const {
        Vec2 d = to - from;
        return Vec2::Dot(PointerAt() - from, d) / Vec2::Dot(d, d);
    }
    float OffLine(Vec2 from, Vec2 to) const {
        float t = Along(from, to);
        return (PointerAt() - (from + (to - from) * t)).Length();
    }

    // The step stored on disk: what a restart would resume; -1 when there is none.
    int FlushedStep() const {
        std::optional<Json> json = ParseJson(folder.Get(PREFS_FILE), PREFS_FILE);
        return json && json->contains(PREF_TUT_STEP) ? (*json)[std::string(PREF_TUT_STEP)].get<int>() : -1;
    }

    // A whole run: the crew goes ashore, harvests and comes back, until the board opens again.
    void PlayARun() {
        Press("StartButton");
        ASSERT_FALSE(State()["mergePhaseOpen"].get<bool>());
        ASSERT_TRUE(RunUntil([this] { return State()["mergePhaseOpen"].get<bool>(); }, 40.0f));
    }

    // A board of `count` level-0 woodcutters on the first cells, resumed at the next launch.
    static void StoreResumedBoard(int count) {
        std::vector<MergePanelUnit> units;
        for (int i = 0; i < count; ++i)
            units.push_back({i, "1", 0});
        StoreResumedBoard(units);
    }
    static void StoreResumedBoard(const std::vector<MergePanelUnit>& units) {
        UnitsSave board;
        board.mergePanelUnits = units;
        ReadWriteJson().WriteToDisk(board, SAVE_UNITS);
        ReadWriteJson().WriteToDisk(LevelSave{}, SAVE_LEVEL);
    }

    // Something the player can do that moves the game on: start a run, buy the woodcutter
    // the screen offers, or follow the pointer to a merge.
    bool AWayForward() const {
        return Visible("StartButton") || (Visible("BuyUnit1") && Clickable("BuyUnit1")) ||
               (PointerShown() && Board().MergeablePair());
    }
};

TEST_F(TutorialPlay, AFirstPlayRunsTheFiveStepsAndThenLeavesTheScreenToTheGame) {
    Launch();
    ASSERT_NE(Guide(), nullptr);
    EXPECT_FALSE(Prefs::HasKey(PREF_TUT_STEP));
    EXPECT_EQ(Guide()->curStep, 0);
    // Nothing to press while the boat comes in.
    EXPECT_EQ(ShownButtons(), "");
    EXPECT_FALSE(PointerShown());

    // Step 0, as the boat arrives.
    WaitForTheBoat();
    EXPECT_EQ(VisibleButtons(), "StartButton");
    EXPECT_EQ(Hint(), "Tap Start to send your woodcutter ashore");
    EXPECT_EQ(FlushedStep(), 0);
    EXPECT_EQ(State()["screen"]["tutorialStep"], 1);
    // Step 1, when the board opens after the first run.
    PlayARun();
    EXPECT_EQ(VisibleButtons(), "BuyUnit1");
    EXPECT_EQ(Hint(), "Buy a second woodcutter");
    EXPECT_FALSE(PointerShown());
    EXPECT_EQ(FlushedStep(), 1);
    // The woodcutter glides back onto its cell.
    Seconds(0.5f);

    // Step 2, on the purchase: no button, and the pointer goes from the first unit of the
    // board to the second, over and over.
    // One run of the starter does not pay for a second woodcutter yet: topped up to its price.
    Money().Sell(Board().mergeData->GetUnitParamsData("1", 0)->price - Money().totalMoney);
    ASSERT_TRUE(Clickable("BuyUnit1"));
    Press("BuyUnit1");
    std::vector<Unit*> units = Board().GetAllUnits();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(VisibleButtons(), "");
    EXPECT_EQ(Hint(), "Drag one woodcutter onto the other");
    EXPECT_EQ(FlushedStep(), 2);
    const Vec2 from = ScreenPointOf(units[0]->Node().Position());
    const Vec2 to = ScreenPointOf(units[1]->Node().Position());
    ASSERT_GT((to - from).Length(), 20.0f);
    ASSERT_TRUE(PointerShown());
    EXPECT_LT(Along(from, to), 0.1f);
    Seconds(0.5f);
    EXPECT_GT(Along(from, to), 0.6f);
    EXPECT_LT(Along(from, to), 0.9f);
    EXPECT_LT(OffLine(from, to), 0.5f);
    Seconds(0.5f);
    EXPECT_LT(Along(from, to), 0.15f) << "each pass starts again at the first unit";

    // The hand over the board takes no press: a drag under it reaches the units.
    EXPECT_EQ(scene->System<UiSystem>().HitTest(scene->System<UiSystem>().NodeRect(Pointer()).Center()),
              nullptr);

    // Step 3, when the player drops one unit onto the other: the pointer stops on the
    // second unit and hides, the start button is back.
    ASSERT_TRUE(Board().Merge(units[0], units[1]));
    Frames(1);
    ASSERT_EQ(Board().GetAllUnits().size(), 1u);
    EXPECT_EQ(Board().GetAllUnits().front()->level, 1);
    EXPECT_EQ(VisibleButtons(), "StartButton");
    EXPECT_EQ(Hint(), "Tap Start to harvest again");
    EXPECT_FALSE(PointerShown());
    EXPECT_LT((PointerAt() - to).Length(), 0.5f);
    EXPECT_EQ(FlushedStep(), 3);

    // Step 4, at the next merge phase: start, woodcutter and upgrade; the tutorial lets go
    // 0.1 s later.
    PlayARun();
    EXPECT_EQ(VisibleButtons(), "StartButton BuyUnit1 UpgradeButton");
    EXPECT_EQ(Hint(), "") << "the normal buttons need no line";
    EXPECT_EQ(FlushedStep(), 4);
    TutorialManager* tutorial = Guide();
    ASSERT_NE(tutorial, nullptr);
    Seconds(TutorialManager::UNREGISTER_DELAY - 0.05f);
    EXPECT_EQ(Guide(), tutorial);
    Seconds(0.1f);
    EXPECT_EQ(Guide(), nullptr);

    // From now on the board window brings the unit buttons itself.
    PlayARun();
    EXPECT_TRUE(Visible("BuyUnit1"));
    EXPECT_TRUE(Visible("StartButton"));
    EXPECT_EQ(FlushedStep(), 4);
}

TEST_F(TutorialPlay, ARestartRunsTheStoredStepAgainOnceTheBoatIsIn) {
    struct Case {
        const char* what;
        int stored;
        int unitsOnBoard;
        int money;           // 0, or plenty for a woodcutter
        const char* buttons; // visible once the boat is in
        bool pointer;
        int ran; // the step run at the first event
    };
    const Case cases[] = {
        {"quit before starting the first run", 0, 1, 0, "StartButton", false, 0},
        {"quit before buying", 1, 1, 1000, "BuyUnit1", false, 1},
        {"quit during the pointer", 2, 2, 0, "", true, 2},
        {"quit after the merge", 3, 1, 0, "StartButton", false, 3},
        {"quit in the last step", 4, 1, 0, "StartButton BuyUnit1 UpgradeButton", false, 4},
        // A step the board cannot follow gives way to one it can.
        {"the buy step with no money for the woodcutter starts a run", 1, 1, 0, "StartButton", false, 0},
        {"the merge step with one unit offers the purchase", 2, 1, 1000, "BuyUnit1", false, 1},
        {"the merge step with one unit and no money starts a run", 2, 1, 0, "StartButton", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::DeleteAll();
        Store(PREF_TUT_STEP, c.stored);
        Store(PREF_MONEY, c.money);
        StoreResumedBoard(c.unitsOnBoard);
        Launch();
        ASSERT_NE(Guide(), nullptr);
        EXPECT_EQ(Guide()->curStep, c.stored);
        ASSERT_EQ(Board().GetAllUnits().size(), static_cast<size_t>(c.unitsOnBoard));
        EXPECT_EQ(ShownButtons(), "");
        WaitForTheBoat();
        EXPECT_EQ(VisibleButtons(), c.buttons);
        EXPECT_EQ(PointerShown(), c.pointer);
        if (c.pointer) {
            std::vector<Unit*> units = Board().GetAllUnits();
            Vec2 from = ScreenPointOf(units[0]->Node().Position());
            Vec2 to = ScreenPointOf(units[1]->Node().Position());
            EXPECT_LT(OffLine(from, to), 0.5f);
        }
        EXPECT_EQ(Guide() ? Guide()->curStep : -1, c.ran == 4 ? -1 : c.ran + 1);
        EXPECT_EQ(FlushedStep(), c.ran);
    }
}

TEST_F(TutorialPlay, EveryStoredStepWithAnyBoardAndBalanceLeavesAWayForward) {
    struct Board {
        const char* what;
        std::vector<MergePanelUnit> units;
    };
    const Board boards[] = {
        {"one woodcutter", {{0, "1", 0}}},
        {"two that merge", {{0, "1", 0}, {1, "1", 0}}},
        {"two that do not", {{0, "1", 0}, {1, "1", 1}}},
    };
    for (int stored = 0; stored <= TutorialManager::STEP_COUNT; ++stored)
        for (const Board& board : boards)
            for (int money : {0, 1000}) {
                SCOPED_TRACE("step " + std::to_string(stored) + ", " + board.what + ", money " +
                             std::to_string(money));
                Prefs::DeleteAll();
                Store(PREF_TUT_STEP, stored);
                Store(PREF_MONEY, money);
                StoreResumedBoard(board.units);
                Launch();
                WaitForTheBoat();
                EXPECT_TRUE(AWayForward()) << "buttons: " << VisibleButtons();
            }
}

// A kill after the first purchase was paid but before the bought unit was saved: the
// step of the pointer is stored with one unit on the board and no money.
TEST_F(TutorialPlay, TheFirstPurchaseKilledBeforeTheBoardWasSavedStillLeadsThroughTheTutorial) {
    folder.Put(PREFS_FILE, R"({"Money":0,"tutStep":2})");
    folder.Put("UnitsSave.json",
               R"({"levelNumber":0,"mergePanelUnits":[{"gridIndex":0,"id":"1","unitLevel":0}]})");
    folder.Put(
        "level.json",
        R"({"levelNumber":0,"levelPrefab":0,"resourceSaves":[)"
        R"({"prefabName":"TreePine","xPos":-3.0,"yPos":0.0,"zPos":12.5,"countRes":3},)"
        R"({"prefabName":"TreePine","xPos":3.0,"yPos":0.0,"zPos":13.0,"countRes":8},)"
        R"({"prefabName":"TreePine","xPos":0.0,"yPos":0.0,"zPos":17.0,"countRes":8}],"islandRotation":0.0})");
    Launch();
    ASSERT_EQ(Board().GetAllUnits().size(), 1u);
    WaitForTheBoat();
    // Back to the first step: a run earns the price of the woodcutter.
    EXPECT_EQ(VisibleButtons(), "StartButton");
    EXPECT_EQ(FlushedStep(), 0);
    for (int runs = 0; !Visible("BuyUnit1"); ++runs) {
        ASSERT_LT(runs, 5) << "the woodcutter was never offered";
        ASSERT_NO_FATAL_FAILURE(PlayARun());
        Seconds(0.5f);
    }
    ASSERT_TRUE(Clickable("BuyUnit1"));
    Press("BuyUnit1");
    ASSERT_TRUE(PointerShown());
    std::optional<std::pair<Unit*, Unit*>> pair = Board().MergeablePair();
    ASSERT_TRUE(pair);
    Drag(pair->first->Node().Position(), pair->second->Node().Position());
    EXPECT_EQ(VisibleButtons(), "StartButton");
    ASSERT_NO_FATAL_FAILURE(PlayARun());
    EXPECT_EQ(VisibleButtons(), "StartButton BuyUnit1 UpgradeButton");
    Seconds(TutorialManager::UNREGISTER_DELAY + 0.05f);
    EXPECT_EQ(Guide(), nullptr);
}

TEST_F(TutorialPlay, InItsLastTenthOfASecondTheBoatButtonsAreStillTheTutorials) {
    // Every cell of the first boat open: it cannot be upgraded, yet the last step shows
    // the upgrade button.
    Store(PREF_TUT_STEP, 4);
    Store(PREF_UPGRADE, 6);
    Store(PREF_MONEY, 500);
    Launch();
    ASSERT_TRUE(RunUntil([this] { return State()["mergePhaseOpen"].get<bool>(); }, SLIDE_IN));
    ASSERT_NE(Guide(), nullptr);
    ASSERT_FALSE(Board().CanUpgradeBoat());
    EXPECT_TRUE(Visible("UpgradeButton"));
    EXPECT_FALSE(Visible("NextBoatButton"));
    // A change of money makes the panel check its buttons; it leaves the boat buttons
    // alone while the tutorial is registered...
    Money().Sell(1);
    EXPECT_TRUE(Visible("UpgradeButton"));
    EXPECT_FALSE(Visible("NextBoatButton"));
    // ...and sets them right at its first check after.
    Seconds(TutorialManager::UNREGISTER_DELAY + 0.05f);
    ASSERT_EQ(Guide(), nullptr);
    Money().Sell(1);
    EXPECT_FALSE(Visible("UpgradeButton"));
    EXPECT_TRUE(Visible("NextBoatButton"));
}

TEST_F(TutorialPlay, ADisabledTutorialLetsGoAtOnce) {
    Launch();
    ASSERT_NE(Guide(), nullptr);
    scene->FindComponent<TutorialManager>()->SetEnabled(false);
    EXPECT_EQ(Guide(), nullptr);
    // The board window brings its own unit buttons from the first merge phase.
    WaitForTheBoat();
    EXPECT_TRUE(Visible("BuyUnit1"));
    EXPECT_EQ(FlushedStep(), -1);
}

// A finished first level leaves its last step stored. Later levels carry no tutorial: from
// their first merge phase they offer what the boat unlocks, and the boat button that fits.
TEST_F(TutorialPlay, LaterLevelsHaveNoTutorialWhicheverWayTheyAreEntered) {
    Store(PREF_TUT_STEP, 4);
    Store(PREF_LEVEL, 3);
    Store(PREF_BOAT, 3);
    Store(PREF_UPGRADE, 20); // every cell open: no upgrade left, the next boat is on offer
    Store(PREF_MONEY, 5000);
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"a new level", [this] { Launch(); }},
        {"a restart", [this] { scene->ReloadActive(); }},
        {"a relaunch", [this] { Relaunch(); }},
    };
    for (const auto& [way, enter] : ways) {
        SCOPED_TRACE(way);
        enter();
        Frames(1);
        EXPECT_EQ(scene->FindComponent<TutorialManager>(), nullptr);
        WaitForTheBoat();
        EXPECT_EQ(VisibleButtons(), "StartButton BuyUnit1 BuyUnit2 BuyUnit3 BuyUnit4 NextBoatButton");
        EXPECT_EQ(FlushedStep(), 4);
    }
}

TEST_F(TutorialPlay, AStoredStepPastTheLastMeansTheTutorialIsOverAndABadOneStartsItAfresh) {
    struct Case {
        int stored;
        bool registered;
        const char* buttons; // visible once the boat is in
    };
    // A step event in the last tenth of a second stores 5; without this the screen
    // would keep every button hidden on every later launch.
    const Case cases[] = {
        {5, false, "StartButton BuyUnit1 UpgradeButton"},
        {40, false, "StartButton BuyUnit1 UpgradeButton"},
        {-3, true, "StartButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::DeleteAll();
        Store(PREF_TUT_STEP, c.stored);
        Launch();
        EXPECT_EQ(Guide() != nullptr, c.registered);
        if (Guide()) {
            EXPECT_EQ(Guide()->curStep, 0);
        }
        WaitForTheBoat();
        EXPECT_EQ(VisibleButtons(), c.buttons);
    }
}

} // namespace
} // namespace dh
