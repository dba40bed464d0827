/*
 * Feeds a session over an empty scene with resize, pointer, lifecycle and key events, then reads
 * the outcome from the session, the scene's systems and the preference file. Pointer events come
 * before Advance, since the input state is looked at after the step that takes them in. Whether
 * game time ran is told by the clock's step count, and whether preferences were saved by the file
 * coming back after its removal. The preference store and the camera's screen size are static, so
 * the fixture opens the one and puts the other back around each test.
 */
#include "app/DesktopSession.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UiSystem.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dh {
namespace {

// An empty scene played through the session; the preference store is opened on a
// temp file so that flushes can be seen on disk.
class DesktopSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Open(prefsFile);
        Prefs::SetInt("Money", 40);
    }
    // The camera's screen size is shared by every scene: leave it as the next test expects.
    void TearDown() override { Camera::SetScreenSize(UiSystem::DEFAULT_SCREEN_SIZE); }
    // Flushed since the last look.
    bool Flushed() {
        // Looking also removes the file, so a later true means a new flush and not a leftover. A
        // test calls this once without using the result to clear the slate before the event it is
        // about.
        bool there = std::filesystem::exists(prefsFile);
        std::filesystem::remove(prefsFile);
        return there;
    }
    // Holds the state as of the last step, so call Advance between sending events and reading
    // this.
    const Pointer& Finger() { return scene.System<InputSystem>().GetPointer(); }
    // Press and release arrive with no step between them, so both fall into the same frame.
    void Tap(float x, float y) {
        session.OnPointer({PointerPhase::Press, x, y});
        session.OnPointer({PointerPhase::Release, x, y});
    }
    // Advance returns nothing the tests use; this count is how they see whether it moved the game
    // on.
    int StepsTaken() const { return scene.Clock().frameCount; }

    // The order of these members matters: prefsFile is built from folder and session from scene,
    // and destruction runs backwards, so the session goes before the scene it was given.
    test::TempDir folder;
    std::filesystem::path prefsFile = folder / "prefs.json";
    Scene scene;
    // A wide window: a 540 x 960 picture with 230-pixel bars left and right.
    DesktopSession session{scene, 1000, 960};
};

TEST_F(DesktopSessionTest, APortraitPictureIsLetterboxedAndTheSceneKnowsItsSize) {
    // At 9:16 a height of 960 gives a width of 960 * 9 / 16 = 540, and (1000 - 540) / 2 = 230 is
    // left on either side. The camera and the UI must both be told the picture's size, not the
    // window's 1000 x 960.
    EXPECT_EQ(session.PictureViewport().x, 230);
    EXPECT_EQ(session.PictureViewport().width, 540);
    EXPECT_EQ(Camera::ScreenSize(), Vec2(540, 960));
    EXPECT_EQ(scene.System<UiSystem>().ScreenSize(), Vec2(540, 960));
    // A tall phone's screen is filled: the layout adapts down to 9:21.
    session.OnResize(780, 1688);
    // 780 / 1688 is about 0.46, between 9:21 (0.43) and 9:16 (0.56), so the picture takes the
    // window's own shape and no bars are needed.
    EXPECT_EQ(session.PictureViewport().x, 0);
    EXPECT_EQ(session.PictureViewport().y, 0);
    EXPECT_EQ(scene.System<UiSystem>().ScreenSize(), Vec2(780, 1688));
    // Taller still, the picture stops at 9:21 with bars above and below.
    session.OnResize(1080, 3000);
    // The width is kept and the height capped at 1080 * 21 / 9 = 2520; the remaining 3000 - 2520 =
    // 480 pixels are split into two bars of 240.
    EXPECT_EQ(session.PictureViewport().width, 1080);
    EXPECT_EQ(session.PictureViewport().height, 2520);
    EXPECT_EQ(session.PictureViewport().y, 240);
    EXPECT_EQ(scene.System<UiSystem>().ScreenSize(), Vec2(1080, 2520));
}

TEST_F(DesktopSessionTest, ThePointerReachesTheGameInThePicturesOwnPixels) {
    session.OnPointer({PointerPhase::Press, 330, 500});
    session.OnPointer({PointerPhase::Move, 340, 510});
    session.Advance(1.0f / 60);
    EXPECT_TRUE(Finger().IsPressed());
    // The left bar is taken off x: 340 - 230 = 110. There is no bar above the picture, so y stays
    // 510.
    EXPECT_EQ(Finger().Position(), Vec2(110, 510));
    // A drag may leave the picture and still let go.
    session.OnPointer({PointerPhase::Release, 900, 510});
    session.Advance(1.0f / 60);
    EXPECT_FALSE(Finger().IsPressed());
    // 900 - 230 = 670 lies beyond the 540-pixel picture: the position is passed on unclamped, and
    // the release still counts because the press began inside.
    EXPECT_EQ(Finger().Position(), Vec2(670, 510));
}

TEST_F(DesktopSessionTest, APressInTheBarsIsNoPressAtAll) {
    // x = 100 is inside the left bar, which ends at 230. The press is dropped, and so is the
    // release that belongs to it, even though that one happens over the picture.
    session.OnPointer({PointerPhase::Press, 100, 500});
    session.OnPointer({PointerPhase::Move, 400, 500});
    session.OnPointer({PointerPhase::Release, 400, 500});
    session.Advance(1.0f / 60);
    EXPECT_FALSE(Finger().PressedThisFrame());
    EXPECT_FALSE(Finger().ReleasedThisFrame());
    // The move is still followed, 400 - 230 = 170; only the press and release are withheld.
    EXPECT_EQ(Finger().Position(), Vec2(170, 500));
}

TEST_F(DesktopSessionTest, EveryWayOfLeavingTheScreenFlushesThePreferencesAndHoldsTheSound) {
    struct Case {
        LifecycleEvent event;
        bool flushes;
        bool hides;
        bool holdsSound;
    };
    // Losing focus flushes and holds the sound but does not count as hidden. The three events of
    // coming back are sent here to a session that never left, so they must neither flush, hide nor
    // hold.
    const Case cases[] = {
        {LifecycleEvent::FocusLost, true, false, true},  {LifecycleEvent::Minimised, true, true, true},
        {LifecycleEvent::Background, true, true, true},  {LifecycleEvent::FocusGained, false, false, false},
        {LifecycleEvent::Restored, false, false, false}, {LifecycleEvent::Foreground, false, false, false},
    };
    AudioSystem& audio = scene.System<AudioSystem>();
    for (const Case& c : cases) {
        // Clears away what the previous case left: its file here, its hold on the shared audio
        // system next, and its hidden state by using a new session. No preference is set between
        // cases, so a flush has to write the file even when nothing changed.
        Flushed();
        audio.SetHeld(false);
        DesktopSession fresh(scene, 540, 960);
        fresh.OnLifecycle(c.event);
        EXPECT_EQ(Flushed(), c.flushes) << static_cast<int>(c.event);
        EXPECT_EQ(fresh.Hidden(), c.hides) << static_cast<int>(c.event);
        EXPECT_EQ(audio.Held(), c.holdsSound) << static_cast<int>(c.event);
        // Leaving does not yet ask for a tap, and a return without a departure does not either;
        // the prompt needs both, in that order.
        EXPECT_FALSE(fresh.AwaitingResume()) << static_cast<int>(c.event);
    }
    Flushed();
    session.OnQuit();
    EXPECT_TRUE(Flushed());
    EXPECT_FALSE(session.Running());
}

TEST_F(DesktopSessionTest, GameTimeWaitsWhileHiddenAndUntilATapAfterComingBack) {
    session.Advance(1.0f / 60);
    ASSERT_EQ(StepsTaken(), 1);
    for (auto [away, back] : {std::pair{LifecycleEvent::Minimised, LifecycleEvent::Restored},
                              std::pair{LifecycleEvent::Background, LifecycleEvent::Foreground},
                              std::pair{LifecycleEvent::FocusLost, LifecycleEvent::FocusGained}}) {
        // The scene lives on through the loop, so steps are counted from where the previous pair
        // left off.
        int before = StepsTaken();
        session.OnLifecycle(away);
        // Nothing may move while away. For FocusLost this matters most, as the session is then not
        // hidden and yet must stand still.
        session.Advance(1.0f / 60);
        session.OnLifecycle(back);
        EXPECT_TRUE(session.AwaitingResume());
        EXPECT_TRUE(scene.System<AudioSystem>().Held());
        session.Advance(1.0f / 60);
        // Covers both calls to Advance, the one while away and the one after the return but before
        // the tap.
        EXPECT_EQ(StepsTaken(), before);
        EXPECT_EQ(std::get<ScreenText>(session.Frame(nullptr).overlay.back()).text,
                  DesktopSession::RESUME_TEXT);

        // The resuming tap is the player's way back, not a tap on whatever lies under it.
        Tap(500, 500);
        session.Advance(1.0f / 60);
        EXPECT_FALSE(session.AwaitingResume());
        EXPECT_FALSE(scene.System<AudioSystem>().Held());
        // One step for one Advance: the frames skipped while waiting are not caught up.
        EXPECT_EQ(StepsTaken(), before + 1);
        EXPECT_FALSE(Finger().PressedThisFrame());
        EXPECT_FALSE(Finger().ReleasedThisFrame());
        EXPECT_TRUE(session.Frame(nullptr).overlay.empty());
    }
    // Restored without having been hidden (after a maximise) holds nothing.
    session.OnLifecycle(LifecycleEvent::Restored);
    EXPECT_FALSE(session.AwaitingResume());
}

TEST_F(DesktopSessionTest, AStallIsPlayedAsOneShortStep) {
    // The clock is new, so its total time equals this one step, cut from 3 seconds to the maximum.
    // The negative step below is raised to zero, so time cannot run backwards.
    session.Advance(3.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(scene.Clock().time), DesktopSession::MAX_STEP_SECONDS);
    session.Advance(-1.0f);
    EXPECT_FLOAT_EQ(scene.Clock().deltaTime, 0.0f);
}

TEST_F(DesktopSessionTest, EscapeQuitsAndF3TogglesTheFrameTime) {
    // A single frame of 0.02 s, which the display has to show as 20.0 ms.
    session.Advance(0.02f);
    session.OnKey(Key::F3);
    ASSERT_TRUE(session.ShowsFrameTime());
    DrawList frame = session.Frame(nullptr);
    // Stops the test before overlay[0] is read from an empty list.
    ASSERT_EQ(frame.overlay.size(), 1u);
    EXPECT_NE(std::get<ScreenText>(frame.overlay[0]).text.find("20.0 ms"), std::string::npos);
    session.OnKey(Key::F3);
    EXPECT_TRUE(session.Frame(nullptr).overlay.empty());
    // Removes any earlier file so that the flush seen below is the one made by Escape.
    Flushed();
    session.OnKey(Key::Escape);
    EXPECT_FALSE(session.Running());
    EXPECT_TRUE(Flushed());
    session.Advance(1.0f / 60);
    // Still the one step from the start of the test: a session that has quit ignores Advance.
    EXPECT_EQ(StepsTaken(), 1);
}

} // namespace
} // namespace dh
