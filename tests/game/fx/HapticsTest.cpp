#include "engine/haptics/HapticsSystem.h"
#include "engine/ui/Text.h"
#include "game/fx/HapticsManager.h"
#include "game/island/Level.h"
#include "game/island/Resurce.h"
#include "game/units/Unit.h"

#include "game/ui/ScreenFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dh {
namespace {

constexpr int TICK = HapticsManager::TICK_MILLISECONDS;
constexpr int LONG = HapticsManager::LEVEL_COMPLETE_MILLISECONDS;
// Money for anything, on the second island: no tutorial step is left to get in the way.
constexpr const char* RICH_ON_THE_SECOND_ISLAND = R"("Level":1,"Money":100000)";

// The whole game with its pulses recorded, as the web build hands each new scene the
// browser's vibration.
class Haptics : public test::ScreenFixture {
protected:
    void BeforeLoad(Scene& s) override {
        s.System<HapticsSystem>().SetMotor([this](int milliseconds) { pulses.push_back(milliseconds); });
    }
    // A first launch with the preference file holding `prefs`, the boat in.
    void Open(const std::string& prefs = std::string("{") + RICH_ON_THE_SECOND_ISLAND + "}") {
        Uninstall();
        folder.Put(PREFS_FILE, prefs);
        LaunchWithoutTutorial();
        WaitForTheBoat();
        pulses.clear();
    }
    std::string VibrationCaption() {
        Press("PauseButton");
        std::string caption =
            ButtonNamed("VibrationButton").Node().FindChild("Caption")->GetComponent<Text>()->GetText();
        Press("ResumeButton");
        return caption;
    }
    // Buys a woodcutter beside the starter one and drops one onto the other.
    void BuyAndMerge() {
        Press("BuyUnit1");
        std::vector<Unit*> units = Board().GetAllUnits();
        ASSERT_EQ(units.size(), 2u);
        Drag(units[0]->Node().Position(), units[1]->Node().Position());
        Frames(1);
        ASSERT_EQ(Board().GetAllUnits().size(), 1u) << "the two did not merge";
    }
    void CompleteTheLevel() {
        for (Resurce* r : scene->FindComponents<Resurce>()) {
            r->ResourceExtraction(1000000);
            r->CheckDead();
        }
        Level::Instance()->CheckAllUnitsHome();
        Frames(1);
    }

    std::vector<int> pulses;
};

TEST_F(Haptics, APurchaseAndAMergeTickALevelCompletePulsesLongerAndNothingElseVibrates) {
    struct Case {
        const char* event;
        std::function<void()> act;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"a unit bought", [&] { Press("BuyUnit1"); }, {TICK}},
        {"a cell opened", [&] { Press("UpgradeButton"); }, {TICK}},
        {"a boat bought", [&] { Ui().BuyBoat(); }, {TICK}},
        {"a purchase and a merge", [&] { BuyAndMerge(); }, {TICK, TICK}},
        {"a refused merge",
         [&] {
             Press("BuyUnit2");
             pulses.clear();
             std::vector<Unit*> units = Board().GetAllUnits();
             ASSERT_EQ(units.size(), 2u);
             Drag(units[0]->Node().Position(), units[1]->Node().Position());
         },
         {}},
        {"a button press and a run",
         [&] {
             Press("StartButton");
             Seconds(2.0f);
         },
         {}},
        {"level complete", [&] { CompleteTheLevel(); }, {LONG}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Open();
        c.act();
        Frames(1);
        EXPECT_EQ(pulses, c.expected);
    }
}

TEST_F(Haptics, TheVibrationSwitchIsOnWithoutItsKeyStoredAtOnceAndHoldsAfterAKilledApp) {
    Open();
    EXPECT_FALSE(Prefs::HasKey(HapticsManager::PREF_VIBRATION));
    Press("PauseButton");
    Press("VibrationButton");
    Press("ResumeButton");
    EXPECT_EQ(pulses, std::vector<int>{}) << "the switch itself does not vibrate";

    // Killed without a flush: the switch was written when it was pressed.
    KillAndLaunch();
    WaitForTheBoat();
    EXPECT_EQ(VibrationCaption(), "Vibration: off");
    BuyAndMerge();
    CompleteTheLevel();
    EXPECT_EQ(pulses, std::vector<int>{});

    // Quit and opened again on the next level: still off, and back on from the same switch.
    Press("CompleteButton");
    Relaunch();
    WaitForTheBoat();
    EXPECT_EQ(VibrationCaption(), "Vibration: off");
    Press("PauseButton");
    Press("VibrationButton");
    Press("ResumeButton");
    KillAndLaunch();
    WaitForTheBoat();
    EXPECT_EQ(VibrationCaption(), "Vibration: on");
    BuyAndMerge();
    EXPECT_EQ(pulses, (std::vector<int>{TICK, TICK}));
}

// Only the player's own "off" silences the motor; whatever else the file holds for the key
// leaves vibration on, and the rest of the file is read as before.
TEST_F(Haptics, AStoredValueOtherThanOffLeavesVibrationOnAndTheOtherKeysStand) {
    struct Case {
        const char* stored;
        bool on;
    };
    const Case cases[] = {
        {R"(0)", false},    {R"(1)", true},   {R"(2)", true},    {R"(-1)", true},          {R"("off")", true},
        {R"(false)", true}, {R"(0.5)", true}, {R"(null)", true}, {R"(99999999999)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Open(std::string("{") + RICH_ON_THE_SECOND_ISLAND + R"(,"Vibration":)" + c.stored + "}");
        EXPECT_EQ(Money().totalMoney, 100000);
        EXPECT_EQ(VibrationCaption(), c.on ? "Vibration: on" : "Vibration: off");
        BuyAndMerge();
        EXPECT_EQ(pulses.size(), c.on ? 2u : 0u);
    }
}

TEST_F(Haptics, ADamagedPreferenceFileGivesVibrationOn) {
    Open(R"({"Vibration":0,)");
    EXPECT_EQ(VibrationCaption(), "Vibration: on");
    CompleteTheLevel();
    EXPECT_EQ(pulses, std::vector<int>{LONG});
}

} // namespace
} // namespace dh
