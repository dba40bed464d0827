#pragma once

#include "engine/math/Vec2.h"

#include <vector>

namespace dh {

// The controls a binding path can name on the pointer.
enum class PointerControl { Position, Press };

// One change of the pointer within a frame, after duplicates and impossible
// transitions have been dropped.
struct PointerChange {
    enum class Kind { Moved, Pressed, Released };
    Kind kind = Kind::Moved;
    Vec2 position; // pixels from the lower-left corner, after the change
};

// The one pointer of the device: the mouse on desktop, the primary touch on a
// touch screen. Bindings to <Pointer>, <Mouse> and <Touchscreen> all read it.
//
// The platform backend or a script (tests, autoplay) feeds it with Press, Move and
// Release at any moment. Nothing is seen at once: the input system takes the fed
// events at the start of the next frame, in the order they came, and makes them
// that frame's changes. So a whole tap can happen within one frame and still reach
// every listener as a press followed by a release.
//
// Odd input is made sound, never fatal: a press while pressed is a move, a release
// while not pressed is a move, and a position that is not finite is dropped with a
// log line.
class Pointer {
public:
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void Press(float x, float y) { Press(Vec2{x, y}); }
    void Move(float x, float y) { Move(Vec2{x, y}); }
    void Release(float x, float y) { Release(Vec2{x, y}); }

    // State as of the change being delivered now; after the input step, as of the
    // end of this frame's changes.
    Vec2 Position() const { return position; } // pixels from the lower-left corner
    bool IsPressed() const { return pressed; }
    float PressValue() const { return pressed ? 1.0f : 0.0f; } // 0 or 1
    // A press (or release) happened this frame; both can hold after a quick tap.
    bool PressedThisFrame() const { return pressedThisFrame; }
    bool ReleasedThisFrame() const { return releasedThisFrame; }
    // This frame's changes, in order.
    const std::vector<PointerChange>& FrameChanges() const { return frameChanges; }

private:
    friend class InputSystem;
    struct Fed {
        PointerChange::Kind kind;
        Vec2 position;
    };
    void Feed(PointerChange::Kind kind, Vec2 at);
    // Turns the fed events into this frame's changes, leaving the state as it was at
    // the end of the previous frame until each change is applied.
    void BeginFrame();
    void Apply(const PointerChange& change);

    std::vector<Fed> fed;
    std::vector<PointerChange> frameChanges;
    Vec2 position;
    bool pressed = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

} // namespace dh
