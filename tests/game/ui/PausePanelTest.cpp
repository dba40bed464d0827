/*
 * Checks the pause panel: its sound and music switches, the freeze while it is open, and its
 * resume and restart buttons. The tests press the buttons by name and then look at three places:
 * the stored prefs, the volume of the audio buses, and a recording of the mixed output. Sound is
 * provoked by Blows and measured from a Mark, so only what came after it counts. The panel has to
 * be closed before listening, because an open one holds the sound.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Text.h"
#include "game/island/Resurce.h"
#include "game/units/Unit.h"

#include "game/fx/GameSoundsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

class PausePanelTest : public test::GameSoundsFixture {
protected:
    // Also serves as a relaunch when a game is already running, which is how changed prefs get
    // picked up.
    void Open() {
        LaunchWithoutTutorial();
        WaitForTheBoat();
    }
    std::string Caption(std::string_view button) const {
        return ButtonNamed(button).Node().FindChild("Caption")->GetComponent<Text>()->GetText();
    }
    bool Paused() const { return scene->Paused(); }
    // A blow on every tree: effects to hear, if the effects are on.
    void Blows() {
        // Calls the effect directly, so no unit has to reach a tree first.
        for (Resurce* r : scene->FindComponents<Resurce>())
            r->ExtractionEffect();
    }
};

TEST_F(PausePanelTest, TheSwitchesSilenceTheirBusAreStoredAtOnceAndHoldAfterAKilledApp) {
    struct Case {
        const char* button;
        std::string_view key;
        AudioBus bus;
        const char* onCaption;
        const char* offCaption;
    };
    const Case cases[] = {
        {"SoundButton", SoundManager::PREF_SOUND, AudioBus::Effects, "Sound: on", "Sound: off"},
        {"MusicButton", SoundManager::PREF_MUSIC, AudioBus::Music, "Music: on", "Music: off"},
    };
    // Each round ends by switching its bus on again, so the music round starts with audible
    // effects.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Open();
        Press("PauseButton");
        EXPECT_EQ(Caption(c.button), c.onCaption);
        Press(c.button);
        EXPECT_EQ(Caption(c.button), c.offCaption);
        Press("ResumeButton");
        // The default of 1 matters: a key that was never written would read as on and fail here.
        EXPECT_FALSE(Prefs::GetInt(c.key, 1));

        // Killed without a flush: the switch was written when it was pressed.
        KillAndLaunch();
        WaitForTheBoat();
        // An exact zero, since a switched-off bus must be silent and not just quiet.
        EXPECT_EQ(Audio().BusVolume(c.bus), 0.0f);
        Press("PauseButton");
        EXPECT_EQ(Caption(c.button), c.offCaption);
        // Without resuming, the blows below would go unheard whatever the switch says.
        Press("ResumeButton");
        int chops = Starts("chop");
        size_t from = Mark();
        Blows();
        Seconds(0.5f);
        // The other bus is checked in each case, to show that a switch silences its own bus only.
        if (c.bus == AudioBus::Effects) {
            EXPECT_EQ(Starts("chop"), chops);
            EXPECT_GT(recording->Peak(from), 0.0f) << "the music plays on";
        } else {
            EXPECT_GT(Starts("chop"), chops);
            EXPECT_EQ(Playing("music"), 1) << "kept, silent, for when it comes back";
        }

        Press("PauseButton");
        Press(c.button);
        Press("ResumeButton");
        // Here the default is 0, so only a value really stored as 1 passes.
        EXPECT_EQ(Prefs::GetInt(c.key, 0), 1);
        EXPECT_EQ(Audio().BusVolume(c.bus), 1.0f);
    }
}

TEST_F(PausePanelTest, WithBothSwitchesOffTheGameIsSilentAndWithoutTheKeysBothAreOn) {
    Open();
    EXPECT_FALSE(Prefs::HasKey(SoundManager::PREF_SOUND));
    EXPECT_EQ(Audio().BusVolume(AudioBus::Effects), 1.0f);
    EXPECT_EQ(Audio().BusVolume(AudioBus::Music), 1.0f);

    // Written while the first game still runs; they take effect with the launch that follows.
    Store(SoundManager::PREF_SOUND, 0);
    Store(SoundManager::PREF_MUSIC, 0);
    Open();
    Frames(2); // the buses glide down from where a new mixer starts
    // Marked after the glide, so the fading start does not count towards the peak.
    size_t from = Mark();
    Press("StartButton");
    Blows();
    Seconds(3.0f);
    // Guards the next check: with no new samples at all the peak would be zero for the wrong
    // reason.
    EXPECT_GT(recording->samples.size(), from);
    EXPECT_EQ(recording->Peak(from), 0.0f);
}

TEST_F(PausePanelTest, WhileThePanelIsOpenGameTimeAndTheSoundStandStillAndResumeGoesOn) {
    Open();
    Press("StartButton");
    // Lets the run get under way, so that there is movement and sound for the pause to stop.
    Seconds(1.0f);
    Press("PauseButton");
    ASSERT_TRUE(WindowShown("PausePanel"));
    ASSERT_TRUE(Paused());
    double time = scene->Clock().time;
    std::vector<Vec3> where;
    for (Unit* u : scene->FindComponents<Unit>())
        where.push_back(u->Node().Position());
    size_t heard = recording->samples.size();
    int chops = Starts("chop");
    Blows(); // a blow that lands under the pause is not heard
    Seconds(2.0f);
    // Compared exactly, because the clock must not creep forward even by one frame.
    EXPECT_EQ(scene->Clock().time, time);
    std::vector<Vec3> still;
    for (Unit* u : scene->FindComponents<Unit>())
        still.push_back(u->Node().Position());
    EXPECT_EQ(still, where);
    EXPECT_TRUE(recording->held);
    // The recording does not grow at all: the output is held rather than filled with silence.
    EXPECT_EQ(recording->samples.size(), heard);
    EXPECT_EQ(Starts("chop"), chops);

    Press("ResumeButton");
    EXPECT_FALSE(WindowShown("PausePanel"));
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(recording->held);
    Seconds(1.0f);
    // About a second has passed since the resume; 0.9 leaves slack for the length of a frame.
    EXPECT_GT(scene->Clock().time, time + 0.9);
    EXPECT_GT(recording->samples.size(), heard);
}

TEST_F(PausePanelTest, RestartLevelLoadsTheLevelAgainAndEndsThePause) {
    Open();
    int loads = scene->LoadCount();
    Press("PauseButton");
    Press("RestartLevelButton");
    EXPECT_EQ(scene->LoadCount(), loads + 1);
    // ResumeButton was never pressed, so the restart itself has to lift the pause, or the new
    // level would start frozen.
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(WindowShown("PausePanel"));
    EXPECT_FALSE(recording->held);
    // The music carried over the load rather than starting a second time.
    Frames(1);
    // One, not two: a second start would layer the tune over itself.
    EXPECT_EQ(Playing("music"), 1);
}

} // namespace
} // namespace dh
