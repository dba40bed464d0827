/*
 * Feeds scripted mouse, finger and cancel inputs to a SinglePointer and checks the phase of the
 * event that comes back from each one, or that nothing does. Inputs are wrapped as steps, so a
 * whole gesture can be written as one row beside its expected phases. The rows pin down ownership:
 * whichever source presses first keeps the pointer until it releases or is cancelled, and the
 * others are dropped meanwhile.
 */
#include "engine/platform/SinglePointer.h"

#include <gtest/gtest.h>

#include <functional>

namespace dh {
namespace {

using Step = std::function<std::optional<PointerEvent>(SinglePointer&)>;

// One gesture, with steps and expected matched by index, so both lists must have the same length.
struct Case {
    const char* name;
    std::vector<Step> steps;
    // What each step should give: a phase, or none for a dropped input.
    std::vector<std::optional<PointerPhase>> expected;
};

const auto PRESS = PointerPhase::Press;
const auto MOVE = PointerPhase::Move;
const auto RELEASE = PointerPhase::Release;
const std::optional<PointerPhase> NONE;

// The step captures its coordinates by value, because it runs later, when the table loop hands it
// a pointer.
Step MouseDown(float x = 1, float y = 1) {
    return [=](SinglePointer& p) { return p.MouseDown(x, y); };
}
Step MouseMove(float x = 2, float y = 2) {
    return [=](SinglePointer& p) { return p.MouseMove(x, y); };
}
Step MouseUp(float x = 3, float y = 3) {
    return [=](SinglePointer& p) { return p.MouseUp(x, y); };
}
// The id tells fingers apart; the position is fixed because the table compares phases only.
Step FingerDown(int64_t id) {
    return [=](SinglePointer& p) { return p.FingerDown(id, 4, 4); };
}
Step FingerMove(int64_t id) {
    return [=](SinglePointer& p) { return p.FingerMove(id, 5, 5); };
}
Step FingerUp(int64_t id) {
    return [=](SinglePointer& p) { return p.FingerUp(id, 6, 6); };
}
Step Cancel() {
    return [](SinglePointer& p) { return p.Cancel(); };
}

// In the two-finger row, finger 2 gets nothing from its down, move and up while finger 1 is held.
// Once finger 1 lifts, the same finger 2 can press. After a cancel the real finger-up gives
// nothing, so a press is never released twice.
TEST(SinglePointer, OneSourceOwnsThePointerFromPressToRelease) {
    Case cases[] = {
        {"mouse drag", {MouseDown(), MouseMove(), MouseUp()}, {PRESS, MOVE, RELEASE}},
        {"mouse hover moves the pointer", {MouseMove(), MouseMove()}, {MOVE, MOVE}},
        {"release without a press is dropped", {MouseUp(), FingerUp(1)}, {NONE, NONE}},
        {"finger drag", {FingerDown(7), FingerMove(7), FingerUp(7)}, {PRESS, MOVE, RELEASE}},
        {"finger moving without a press is dropped", {FingerMove(7)}, {NONE}},
        {"second finger is ignored until the first lifts",
         {FingerDown(1), FingerDown(2), FingerMove(2), FingerUp(2), FingerMove(1), FingerUp(1),
          FingerDown(2)},
         {PRESS, NONE, NONE, NONE, MOVE, RELEASE, PRESS}},
        {"mouse is ignored while a finger holds the pointer",
         {FingerDown(1), MouseMove(), MouseDown(), MouseUp(), FingerUp(1)},
         {PRESS, NONE, NONE, NONE, RELEASE}},
        {"touch is ignored while the mouse holds it",
         {MouseDown(), FingerDown(1), FingerUp(1), MouseUp()},
         {PRESS, NONE, NONE, RELEASE}},
        {"a second mouse press is dropped", {MouseDown(), MouseDown(), MouseUp()}, {PRESS, NONE, RELEASE}},
        {"cancel mid-press releases once",
         {FingerDown(1), Cancel(), Cancel(), FingerUp(1)},
         {PRESS, RELEASE, NONE, NONE}},
        {"cancel with nothing pressed does nothing", {Cancel()}, {NONE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pointer for each row keeps a press left held by one gesture, as in the
        // two-finger row, from blocking the next.
        SinglePointer pointer;
        // Stops before the loop could index past the end of expected.
        ASSERT_EQ(c.steps.size(), c.expected.size());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            std::optional<PointerEvent> e = c.steps[i](pointer);
            EXPECT_EQ(e.has_value(), c.expected[i].has_value()) << "step " << i;
            // Phases are compared only when both sides have one; a mismatch in presence was
            // already reported by the check above.
            if (e && c.expected[i]) {
                EXPECT_EQ(e->phase, *c.expected[i]) << "step " << i;
            }
        }
    }
}

// Cancel takes no coordinates, so its release must reuse the last position, here the move to (30,
// 40) and not the press at (10, 20).
TEST(SinglePointer, CancelReleasesWhereThePointerWasLastSeen) {
    SinglePointer pointer;
    pointer.MouseDown(10, 20);
    pointer.MouseMove(30, 40);
    std::optional<PointerEvent> e = pointer.Cancel();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->x, 30);
    EXPECT_EQ(e->y, 40);
    EXPECT_FALSE(pointer.Pressed());
}

} // namespace
} // namespace dh
