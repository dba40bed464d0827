/*
 * Queues raw pointer events and later replays them as clean transitions. Feed only stores;
 * BeginFrame drains the queue into frameChanges, and Apply then moves the visible state one change
 * at a time. Every change of a frame has to be applied before the next BeginFrame, since that call
 * starts from the position and pressed flag left behind.
 */
#include "engine/input/Pointer.h"

#include "engine/log/Log.h"

#include <cmath>

namespace dh {

void Pointer::Press(Vec2 at) {
    Feed(PointerChange::Kind::Pressed, at);
}

void Pointer::Move(Vec2 at) {
    Feed(PointerChange::Kind::Moved, at);
}

void Pointer::Release(Vec2 at) {
    Feed(PointerChange::Kind::Released, at);
}

void Pointer::Feed(PointerChange::Kind kind, Vec2 at) {
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
        LogTagged("input", "pointer event with a position that is not a finite number dropped");
        return;
    }
    fed.push_back({kind, at});
}

void Pointer::BeginFrame() {
    frameChanges.clear();
    pressedThisFrame = false;
    releasedThisFrame = false;
    // Walk the fed events against a running copy of the state so that each change
    // is a real transition.
    Vec2 at = position;
    bool down = pressed;
    for (const Fed& e : fed) {
        if (e.position != at) {
            at = e.position;
            frameChanges.push_back({PointerChange::Kind::Moved, at});
        }
        bool wantDown = e.kind == PointerChange::Kind::Pressed;
        // A press at a new place while up gives Moved then Pressed, so the position is already
        // right when the press is heard.
        if (e.kind != PointerChange::Kind::Moved && wantDown != down) {
            down = wantDown;
            frameChanges.push_back({e.kind, at});
        }
    }
    fed.clear();
}

void Pointer::Apply(const PointerChange& change) {
    position = change.position;
    switch (change.kind) {
    case PointerChange::Kind::Moved:
        break;
    case PointerChange::Kind::Pressed:
        pressed = true;
        pressedThisFrame = true;
        break;
    case PointerChange::Kind::Released:
        pressed = false;
        releasedThisFrame = true;
        break;
    }
}

} // namespace dh
