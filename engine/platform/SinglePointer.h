#pragma once

#include "engine/platform/PlatformEvents.h"

#include <cstdint>
#include <optional>

namespace dh {

// Folds the mouse and every finger into one pointer, the way a one-finger game wants
// it: whichever presses first owns the pointer until it lets go; presses, moves and
// releases from anything else meanwhile are dropped. A mouse moving with no press
// still moves the pointer. Positions are drawable pixels from the lower-left.
class SinglePointer {
public:
    std::optional<PointerEvent> MouseDown(float x, float y);
    std::optional<PointerEvent> MouseMove(float x, float y);
    std::optional<PointerEvent> MouseUp(float x, float y);
    std::optional<PointerEvent> FingerDown(int64_t finger, float x, float y);
    std::optional<PointerEvent> FingerMove(int64_t finger, float x, float y);
    std::optional<PointerEvent> FingerUp(int64_t finger, float x, float y);
    // The window lost the pointer mid-press (focus lost, minimised): a release where
    // it was last seen, so that nothing stays held; none if nothing was pressed.
    std::optional<PointerEvent> Cancel();

    bool Pressed() const { return owner != Owner::None; }

private:
    enum class Owner { None, Mouse, Finger };
    std::optional<PointerEvent> Emit(PointerPhase phase, float x, float y);

    Owner owner = Owner::None;
    int64_t finger = 0;
    float lastX = 0.0f;
    float lastY = 0.0f;
};

} // namespace dh
