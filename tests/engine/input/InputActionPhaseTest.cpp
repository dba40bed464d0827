/*
 * Feeds a pointer by hand, steps a scene and compares the exact callback lines that an input
 * action asset reports, in order. Pointer events are turned into callbacks during the step, so a
 * test feeds first and then runs a frame. Disabling, masking or replacing devices cancels at once
 * instead, so those tests read the recorded lines directly. The fixture's asset starts disabled
 * with its recorders already attached, and a test enables it when reports should begin.
 */
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerActionsText.h"
#include "engine/log/Log.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace dh {
namespace {

const char* PhaseName(InputActionPhase p) {
    switch (p) {
    case InputActionPhase::Started:
        return "started";
    case InputActionPhase::Performed:
        return "performed";
    case InputActionPhase::Cancelled:
        return "cancelled";
    default:
        return "?";
    }
}

// Writes every reported phase as "Action phase value".
class InputPhases : public ::testing::Test {
protected:
    void SetUp() override {
        asset = InputActionAsset::FromJson(input, test::POINTER_ACTIONS);
        position = asset->FindAction("Game/Position", true);
        down = asset->FindAction("Game/Down", true);
        Record(*position);
        Record(*down);
    }

    // Adds one recorder per phase list, in the order started, performed, cancelled. SetUp records
    // Position first, so ids 0 to 2 are Position's and 3 to 5 Down's; RemovedCallbacksHearNothing
    // relies on that layout.
    void Record(InputAction& action) {
        for (InputAction::Callbacks* list : {&action.Started(), &action.Performed(), &action.Cancelled()})
            ids.push_back(list->Add([this](const InputCallbackContext& c) { lines.push_back(Describe(c)); }));
    }

    // The value type must fit the action: Position holds a Vec2 and Down a float, giving lines
    // such as "Position started 100,200" and "Down cancelled 0".
    static std::string Describe(const InputCallbackContext& c) {
        std::ostringstream s;
        s << c.Action().Name() << " " << PhaseName(c.Phase()) << " ";
        if (c.Action().Name() == "Position") {
            Vec2 v = c.ReadValue<Vec2>();
            s << v.x << "," << v.y;
        } else {
            s << c.ReadValue<float>();
        }
        return s.str();
    }

    // The lines the next frame reports.
    std::vector<std::string> Frame() {
        // Drops whatever was recorded between frames, so a test that wants a cancel reported
        // outside a frame must look at lines before calling this.
        lines.clear();
        runner.RunFrames(1);
        return lines;
    }

    using Lines = std::vector<std::string>;
    // Must stay first: the runner, input and pointer initialisers use it in declaration order.
    // Destruction runs in reverse, so the asset goes before the scene whose input system it was
    // built on.
    Scene scene;
    FixedStepRunner runner{scene};
    InputSystem& input = scene.System<InputSystem>();
    Pointer& pointer = input.GetPointer();
    std::unique_ptr<InputActionAsset> asset;
    // Points into the asset, as down does, and dangles once the asset is reset or replaced.
    InputAction* position = nullptr;
    InputAction* down = nullptr;
    std::vector<InputAction::Callbacks::Id> ids;
    Lines lines;
};

TEST_F(InputPhases, PressMoveAndReleaseReportWhatADragNeeds) {
    asset->Enable();
    EXPECT_EQ(Frame(), Lines{}); // the pointer rests at (0, 0): nothing to report yet
    pointer.Press(100, 200);
    // A press carries its position, which is reported before the button, so a drag knows its start
    // point when Down arrives.
    EXPECT_EQ(Frame(), (Lines{"Position started 100,200", "Position performed 100,200", "Down started 1",
                              "Down performed 1"}));
    EXPECT_EQ(down->Phase(), InputActionPhase::Performed);
    EXPECT_TRUE(down->ReadValue<bool>());
    pointer.Move(150, 250);
    pointer.Move(160, 260);
    // Two moves in one frame stay two reports and are not merged into the last one.
    EXPECT_EQ(Frame(), (Lines{"Position performed 150,250", "Position performed 160,260"}));
    EXPECT_EQ(Frame(), Lines{}); // nothing fed, nothing reported
    pointer.Release(160, 260);
    // The release is at the position already reported, so there is no Position line.
    EXPECT_EQ(Frame(), Lines{"Down cancelled 0"});
    EXPECT_EQ(down->Phase(), InputActionPhase::Waiting);
    EXPECT_EQ(position->ReadValue<Vec2>(), Vec2(160, 260));
}

TEST_F(InputPhases, OddSequencesReportOnlyRealTransitions) {
    struct Case {
        const char* name;
        std::vector<std::pair<char, Vec2>> fed; // 'p'ress, 'm'ove, 'r'elease, all within one frame
        Lines reported;
        bool pressed;
        // Tells of an edge within the frame, not of the state at its end: a tap leaves pressed
        // false while both edge flags are true.
        bool pressedThisFrame;
        bool releasedThisFrame;
    } cases[] = {
        {"release without a press",
         {{'r', {10, 10}}},
         {"Position started 10,10", "Position performed 10,10"},
         false,
         false,
         false},
        {"a tap within one frame",
         {{'p', {5, 5}}, {'r', {5, 5}}},
         {"Position started 5,5", "Position performed 5,5", "Down started 1", "Down performed 1",
          "Down cancelled 0"},
         false,
         true,
         true},
        {"two presses within one frame",
         {{'p', {5, 5}}, {'r', {5, 5}}, {'p', {7, 5}}},
         {"Position started 5,5", "Position performed 5,5", "Down started 1", "Down performed 1",
          "Down cancelled 0", "Position performed 7,5", "Down started 1", "Down performed 1"},
         true,
         true,
         true},
        {"a second press while pressed is a move",
         {{'p', {5, 5}}, {'p', {9, 9}}},
         {"Position started 5,5", "Position performed 5,5", "Down started 1", "Down performed 1",
          "Position performed 9,9"},
         true,
         true,
         false},
        {"moves to where the pointer is",
         {{'m', {0, 0}}, {'m', {3, 4}}, {'m', {3, 4}}},
         {"Position started 3,4", "Position performed 3,4"},
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        // A new scene per case puts the pointer back at (0, 0), unpressed; the last case depends
        // on this, as its first move goes to (0, 0) and reports nothing.
        Scene fresh;
        InputSystem& in = fresh.System<InputSystem>();
        // Replaces the fixture's asset, so the actions are looked up again here instead of using
        // position and down.
        asset = InputActionAsset::FromJson(in, test::POINTER_ACTIONS);
        Record(*asset->FindAction("Position"));
        Record(*asset->FindAction("Down"));
        asset->Enable();
        for (const auto& [kind, at] : c.fed) {
            if (kind == 'p')
                in.GetPointer().Press(at);
            else if (kind == 'm')
                in.GetPointer().Move(at);
            else
                in.GetPointer().Release(at);
        }
        lines.clear();
        fresh.Step(0.02f);
        EXPECT_EQ(lines, c.reported) << c.name;
        EXPECT_EQ(in.GetPointer().IsPressed(), c.pressed) << c.name;
        EXPECT_EQ(in.GetPointer().PressedThisFrame(), c.pressedThisFrame) << c.name;
        EXPECT_EQ(in.GetPointer().ReleasedThisFrame(), c.releasedThisFrame) << c.name;
        lines.clear();
        // A step with nothing fed: the edge flags must last for one frame only.
        fresh.Step(0.02f);
        EXPECT_EQ(lines, Lines{}) << c.name << ": the next frame";
        EXPECT_FALSE(in.GetPointer().PressedThisFrame() || in.GetPointer().ReleasedThisFrame()) << c.name;
        // The asset goes while the input system in fresh still exists; fresh ends with this
        // iteration.
        asset.reset();
    }
}

// The difference comes from initialStateCheck in the definition, true for Position and false for
// Down.
TEST_F(InputPhases, EnablingReportsThePositionAtOnceButNotAPressAlreadyHeld) {
    pointer.Press(300, 400);
    EXPECT_EQ(Frame(), Lines{}); // not enabled yet
    asset->Enable();
    EXPECT_EQ(Frame(), (Lines{"Position started 300,400", "Position performed 300,400"}));
    pointer.Release(300, 400);
    EXPECT_EQ(Frame(), Lines{}); // its press began before the enable
    pointer.Press(300, 400);
    EXPECT_EQ(Frame(), (Lines{"Down started 1", "Down performed 1"}));
}

TEST_F(InputPhases, DisablingCancelsWhatIsInProgressAndSilencesTheRest) {
    asset->Enable();
    pointer.Press(20, 30);
    Frame();
    lines.clear();
    asset->ActionMaps()[0]->Disable();
    // Read without running a frame, as Disable cancels on the spot; cancelled actions read as
    // zero, not as the last position.
    EXPECT_EQ(lines, (Lines{"Position cancelled 0,0", "Down cancelled 0"}));
    EXPECT_FALSE(asset->Enabled());
    EXPECT_EQ(down->Phase(), InputActionPhase::Disabled);
    pointer.Move(40, 50);
    pointer.Release(40, 50);
    EXPECT_EQ(Frame(), Lines{});
    // One enabled action is enough for its map and asset to count as enabled, while Position stays
    // off.
    down->Enable();
    EXPECT_TRUE(asset->Enabled());
    EXPECT_TRUE(asset->ActionMaps()[0]->Enabled());
    EXPECT_FALSE(position->Enabled());
}

TEST_F(InputPhases, RemovedCallbacksHearNothing) {
    asset->Enable();
    for (size_t i = 0; i < ids.size(); ++i) {
        // For example i = 4 is Down's second id, and 4 % 3 = 1 picks the performed list.
        InputAction* a = i < 3 ? position : down;
        InputAction::Callbacks* lists[] = {&a->Started(), &a->Performed(), &a->Cancelled()};
        EXPECT_TRUE(lists[i % 3]->Remove(ids[i]));
    }
    pointer.Press(1, 1);
    pointer.Release(1, 1);
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(InputPhases, ABindingMaskKeepsOnlyItsGroupAndCancelsWhatItCutsOff) {
    asset->Enable();
    pointer.Press(8, 8);
    Frame();
    lines.clear();
    // No binding is in this group, so both actions lose their control and cancel immediately.
    asset->SetBindingMask(InputBinding::MaskByGroup("Gamepad"));
    EXPECT_EQ(lines, (Lines{"Position cancelled 0,0", "Down cancelled 0"}));
    pointer.Release(8, 8);
    pointer.Press(9, 9);
    EXPECT_EQ(Frame(), Lines{});
    asset->SetBindingMask(InputBinding::MaskByGroup(asset->ControlSchemes()[0].bindingGroup));
    pointer.Move(10, 10);
    // The pointer has been held since (9, 9), under the old mask, so Down stays silent and only
    // Position starts again.
    EXPECT_EQ(Frame(), (Lines{"Position started 10,10", "Position performed 10,10"}));

    lines.clear();
    // An empty list means no device at all, not every device. Only Position is in progress, hence
    // a single cancel.
    asset->SetDevices(std::vector<const Pointer*>{});
    EXPECT_EQ(lines, Lines{"Position cancelled 0,0"});
    pointer.Move(11, 11);
    EXPECT_EQ(Frame(), Lines{});
    asset->SetDevices(std::vector<const Pointer*>{&pointer});
    pointer.Move(12, 12);
    EXPECT_EQ(Frame(), (Lines{"Position started 12,12", "Position performed 12,12"}));
}

TEST_F(InputPhases, ACallbackMayDestroyTheWholeAsset) {
    asset->Enable();
    // Added after the recorder, so "Down started 1" is written before the asset goes. The
    // performed phase and the release still due in this frame must then be dropped.
    down->Started().Add([this](const InputCallbackContext&) { asset.reset(); });
    pointer.Press(1, 2);
    pointer.Release(1, 2);
    EXPECT_EQ(Frame(), (Lines{"Position started 1,2", "Position performed 1,2", "Down started 1"}));
    EXPECT_EQ(asset, nullptr);
    pointer.Press(1, 2);
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(InputPhases, AnAssetOutlivingItsInputSystemKeepsItsDataAndDrivesNothing) {
    std::unique_ptr<InputActionAsset> survivor;
    {
        // This scene ends with the block and takes its input system along, so the calls below run
        // on an asset with no system behind it.
        Scene other;
        survivor = InputActionAsset::FromJson(other.System<InputSystem>(), test::POINTER_ACTIONS);
        survivor->Enable();
    }
    EXPECT_NE(survivor->FindAction("Game/Down"), nullptr);
    survivor->SetDevices(std::vector<const Pointer*>{});
    survivor->Disable();
}

// Records its updates into the same journal as the action callbacks.
class UpdateNote : public Component {
public:
    explicit UpdateNote(std::vector<std::string>& j) : journal(j) {}
    void OnUpdate() override { journal.push_back("update"); }
    std::vector<std::string>& journal;
};

TEST_F(InputPhases, CallbacksArriveBeforeTheFramesUpdates) {
    asset->Enable();
    scene.CreateNode("n").AddComponent<UpdateNote>(lines);
    // Runs one frame with the component in place; its lines are cleared by the next Frame call.
    Frame();
    pointer.Press(4, 4);
    EXPECT_EQ(Frame(), (Lines{"Position started 4,4", "Position performed 4,4", "Down started 1",
                              "Down performed 1", "update"}));
}

TEST_F(InputPhases, APositionThatIsNotANumberIsDroppedWithALogLine) {
    asset->Enable();
    LogCapture log;
    // One bad coordinate is enough to drop the whole event, including the press itself, so the
    // pointer stays unpressed. Each dropped event logs its own line.
    pointer.Press(std::numeric_limits<float>::quiet_NaN(), 5);
    pointer.Move(5, std::numeric_limits<float>::infinity());
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("[input] pointer event with a position that is not a finite number dropped"));
    EXPECT_FALSE(pointer.IsPressed());
}

} // namespace
} // namespace dh
