/*
 * Pauses a scene and checks what stops and what goes on. Counter and PausedSystem count the calls
 * they get, so a stopped phase shows as a number that stays the same across frames. The first two
 * tests use a bare scene; the last puts a button and an input action on one pointer, to show that
 * the button hears it during a pause and the action does not.
 */
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

#include "engine/input/PointerActionsText.h"
#include "engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

class Counter : public Component {
public:
    int updates = 0;
    int lateUpdates = 0;
    void OnUpdate() override { ++updates; }
    void OnLateUpdate() override { ++lateUpdates; }
};

class PausedSystem : public SceneSystem {
public:
    explicit PausedSystem(Scene& s) : SceneSystem(s) {}
    FramePhase Phase() const override { return FramePhase::Physics; }
    void Step(float) override { ++steps; }
    void OnPause(bool paused) override { heard.push_back(paused); }
    int steps = 0;
    std::vector<bool> heard;
};

TEST(ScenePause, GameTimeFramesUpdatesAndDelayedCallsStandStillUntilThePauseEnds) {
    Scene scene;
    FixedStepRunner runner(scene, 0.1f);
    Counter& counter = scene.CreateNode("counter").AddComponent<Counter>();
    PausedSystem& system = scene.System<PausedSystem>();
    bool called = false;
    // Due between two frames: the first ends at 0.1 s, the next unpaused one at 0.2 s. Were paused
    // time counted, five frames would add 0.5 s and the call would come during the pause.
    scene.Invoke(
        counter, [&called] { called = true; }, 0.15f);
    runner.RunFrames(1);

    scene.SetPaused(true);
    scene.SetPaused(true); // told once
    SceneNode& doomed = scene.CreateNode("doomed");
    Ref<SceneNode> doomedRef(doomed);
    Destroy(doomed);
    runner.RunFrames(5);
    EXPECT_NEAR(scene.Clock().time, 0.1, 1e-6);
    EXPECT_EQ(scene.Clock().deltaTime, 0.0f);
    EXPECT_EQ(scene.Clock().frameCount, 1);
    EXPECT_EQ(counter.updates, 1);
    EXPECT_EQ(counter.lateUpdates, 1);
    EXPECT_EQ(system.steps, 1);
    EXPECT_FALSE(called);
    // The end of the frame still runs: what was destroyed is gone.
    EXPECT_FALSE(doomedRef);

    scene.SetPaused(false);
    runner.RunFrames(1);
    EXPECT_EQ(counter.updates, 2);
    EXPECT_TRUE(called);
    // Two SetPaused(true) calls left one entry, so systems are told of changes of state, not of
    // calls.
    EXPECT_EQ(system.heard, (std::vector<bool>{true, false}));
}

TEST(ScenePause, ALoadEndsThePause) {
    Scene scene;
    PausedSystem& system = scene.System<PausedSystem>();
    scene.RegisterBuilder("s", [](Scene&) {});
    scene.SetPaused(true);
    scene.ReloadActive();
    scene.LoadAtEndOfFrame("s");
    // The requested load happens inside this step and lifts the pause; the system hears of it as
    // one false.
    scene.Step(0.1f);
    EXPECT_FALSE(scene.Paused());
    EXPECT_EQ(system.heard, (std::vector<bool>{true, false}));
}

class ScenePauseUi : public test::UiScene {};

TEST_F(ScenePauseUi, WidgetsStillTakePressesWhileTheActionsHearNothing) {
    Button& button =
        *test::AddButton(canvas, "Resume", {200.0f, 200.0f}, {200.0f, 200.0f}).GetComponent<Button>();
    int clicks = 0;
    button.OnClick().Add([&clicks] { ++clicks; });
    std::unique_ptr<InputActionAsset> actions =
        InputActionAsset::FromJson(scene.System<InputSystem>(), test::POINTER_ACTIONS);
    int downs = 0;
    actions->FindAction("Game/Down", true)->Performed().Add([&downs](const InputCallbackContext&) {
        ++downs;
    });
    actions->Enable();
    runner.RunFrames(1);

    scene.SetPaused(true);
    pointer.Press({200.0f, 200.0f});
    pointer.Release({200.0f, 200.0f});
    // Press and release are both given before this one frame, which is enough for a click.
    runner.RunFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(pointer.Position(), Vec2(200.0f, 200.0f));

    scene.SetPaused(false);
    pointer.Press({200.0f, 200.0f});
    runner.RunFrames(1);
    // Exactly one: the press made during the pause was dropped, not kept for later.
    EXPECT_EQ(downs, 1);
}

} // namespace
} // namespace dh
