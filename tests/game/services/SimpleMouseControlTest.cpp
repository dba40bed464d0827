/*
 * Checks the mouse and touch input definition, first as data and then at work. The first test
 * compares the parsed actions, bindings and control scheme with literal values. The other two
 * drive the scene's pointer: they enable the actions, change the pointer, run a frame and then
 * look at which callbacks arrived. Callbacks are collected during frames, so a pointer change
 * without a following frame would show nothing.
 */
#include "game/services/SimpleMouseControl.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

TEST(SimpleMouseControl, TheEmbeddedDefinitionHoldsTheGameMapWithItsIdsAndScheme) {
    // Set up before the control is constructed, because that is when the definition is parsed and
    // would complain.
    LogCapture log;
    Scene scene;
    SimpleMouseControl control(scene.System<InputSystem>());
    // The definition parses without a single complaint.
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(control.Asset().Name(), "SimpleMouseControl");
    InputActionMap& game = control.Game();
    EXPECT_EQ(game.Name(), "Game");
    EXPECT_EQ(game.Id(), "ac0968db-1222-41ab-9cc5-39379048000f");

    struct ActionCase {
        InputAction* action;
        const char* name;
        InputActionType type;
        const char* control;
        const char* interactions;
        bool initialStateCheck;
        const char* id;
        const char* bindingPath;
        const char* bindingId;
    };
    // Position asks for an initial state check and Down does not; the last test shows the effect
    // of this for Position.
    const ActionCase actions[] = {
        {&control.Game().Position(), "Position", InputActionType::Value, "Vector2", "", true,
         "ced8dd4e-7450-41b8-a9ab-a1837437439d", "<Pointer>/position",
         "04f7d4e4-dcee-4009-b6fa-8f402b2f2c7b"},
        {&control.Game().Down(), "Down", InputActionType::Button, "Button", "Press(pressPoint=0.1)", false,
         "40959f21-4476-45ae-bc9b-92042156bbca", "<Pointer>/press", "16025248-c901-47c3-b5bd-d8952d869315"},
    };
    for (const ActionCase& a : actions) {
        SCOPED_TRACE(a.name);
        EXPECT_EQ(a.action->Name(), a.name);
        EXPECT_EQ(a.action->Type(), a.type);
        EXPECT_EQ(a.action->ExpectedControlType(), a.control);
        EXPECT_EQ(a.action->Interactions(), a.interactions);
        EXPECT_EQ(a.action->Processors(), "");
        EXPECT_EQ(a.action->InitialStateCheck(), a.initialStateCheck);
        EXPECT_EQ(a.action->Id(), a.id);
        // Looking an action up by its id must give the very object the typed accessor returns, so
        // that callbacks added through either reach the same action.
        EXPECT_EQ(control.FindAction(a.id), a.action);
        EXPECT_TRUE(control.Contains(*a.action));
        std::vector<const InputBinding*> bindings = a.action->Bindings();
        // ASSERT, because the lines below index the first binding.
        ASSERT_EQ(bindings.size(), 1u);
        EXPECT_EQ(bindings[0]->path, a.bindingPath);
        EXPECT_EQ(bindings[0]->id, a.bindingId);
        EXPECT_EQ(bindings[0]->groups, "New control scheme");
        EXPECT_EQ(bindings[0]->name, "");
        EXPECT_FALSE(bindings[0]->isComposite);
        EXPECT_FALSE(bindings[0]->isPartOfComposite);
    }
    // The number is taken from the interaction text "Press(pressPoint=0.1)", so this shows that
    // the text was parsed and not merely stored.
    EXPECT_FLOAT_EQ(control.Game().Down().PressPoint(), 0.1f);
    // Two in total, so the definition holds nothing beyond the actions and bindings in the table.
    EXPECT_EQ(control.Actions().size(), 2u);
    EXPECT_EQ(control.Bindings().size(), 2u);

    const InputControlScheme& scheme = control.NewcontrolschemeScheme();
    // Comparing addresses shows that the accessor refers to the asset's own entry and not to a
    // copy.
    EXPECT_EQ(&scheme, &control.ControlSchemes().at(0));
    EXPECT_EQ(scheme.name, "New control scheme");
    EXPECT_EQ(scheme.bindingGroup, "New control scheme");
    ASSERT_EQ(scheme.devices.size(), 2u);
    EXPECT_EQ(scheme.devices[0].devicePath, "<Mouse>");
    EXPECT_EQ(scheme.devices[1].devicePath, "<Touchscreen>");
    for (const InputDeviceRequirement& device : scheme.devices) {
        EXPECT_FALSE(device.isOptional);
        EXPECT_FALSE(device.isOR);
    }
    // The by-name look-up names what is missing instead of failing silently.
    EXPECT_EQ(control.FindAction("Game/Jump", true), nullptr);
    EXPECT_TRUE(log.Contains("Jump"));
}

// Writes "<who> <action> <phase>" for each callback it hears.
class Listener : public SimpleMouseControl::IGameActions {
public:
    Listener(std::string n, std::vector<std::string>& out) : name(std::move(n)), heard(&out) {}
    void OnPosition(const InputCallbackContext& c) override { Hear("Position", c); }
    void OnDown(const InputCallbackContext& c) override { Hear("Down", c); }

private:
    void Hear(const char* action, const InputCallbackContext& c) {
        // Any phase other than started and performed is written as "cancelled".
        const char* phase = c.Phase() == InputActionPhase::Started     ? "started"
                            : c.Phase() == InputActionPhase::Performed ? "performed"
                                                                       : "cancelled";
        heard->push_back(name + " " + action + " " + phase);
    }
    std::string name;
    std::vector<std::string>* heard;
};

TEST(SimpleMouseControl, SetCallbacksReplacesTheRegisteredObjectInEveryPhase) {
    Scene scene;
    FixedStepRunner runner(scene);
    Pointer& pointer = scene.System<InputSystem>().GetPointer();
    SimpleMouseControl control(scene.System<InputSystem>());
    control.Enable();
    // A frame passes before a listener is set, so whatever enabling sets off by itself is not
    // heard.
    runner.RunFrames(1);
    std::vector<std::string> heard;
    Listener a("a", heard);
    Listener b("b", heard);

    control.Game().SetCallbacks(&a);
    pointer.Press(10, 20);
    runner.RunFrames(1);
    pointer.Release(10, 20);
    runner.RunFrames(1);
    // The press also moves the pointer to (10, 20), so one frame brings both actions, Position
    // first. The release happens at the same spot, so it only cancels Down and adds nothing for
    // Position.
    EXPECT_EQ(heard, (std::vector<std::string>{"a Position started", "a Position performed", "a Down started",
                                               "a Down performed", "a Down cancelled"}));

    heard.clear();
    // Set without removing the first listener beforehand: the call itself has to detach it from
    // each phase, or "a" entries would still appear below.
    control.Game().SetCallbacks(&b);
    pointer.Press(30, 40);
    runner.RunFrames(1);
    // Position was started by the first press and has not been cancelled since, so a further move
    // only performs it. Down was cancelled by the release and starts anew.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"b Position performed", "b Down started", "b Down performed"}));

    heard.clear();
    // Null detaches the listener without putting another in its place. The release and the move
    // that follow would otherwise be heard as Down cancelled and Position performed.
    control.Game().SetCallbacks(nullptr);
    pointer.Release(30, 40);
    pointer.Move(50, 60);
    runner.RunFrames(1);
    EXPECT_TRUE(heard.empty());
}

TEST(SimpleMouseControl, PositionReportsThePointerAtOnceWhenEnabled) {
    Scene scene;
    FixedStepRunner runner(scene);
    Pointer& pointer = scene.System<InputSystem>().GetPointer();
    // The pointer moves and a frame passes before the control exists. The report below can
    // therefore not come from a change, only from the check of the current state on enabling.
    pointer.Move(300, 400);
    runner.RunFrames(1);
    SimpleMouseControl control(scene.System<InputSystem>());
    std::vector<Vec2> reported;
    // Added before enabling, so the first report cannot be missed.
    control.Game().Position().Performed().Add(
        [&](const InputCallbackContext& c) { reported.push_back(c.ReadValue<Vec2>()); });
    control.Game().Enable();
    EXPECT_TRUE(control.Game().Enabled());
    runner.RunFrames(1);
    // Exactly one report: the value is given once and not repeated while the pointer stays still.
    EXPECT_EQ(reported, (std::vector<Vec2>{{300, 400}}));
    control.Game().Disable();
    EXPECT_FALSE(control.Game().Enabled());
}

} // namespace
} // namespace dh
