#pragma once

#include <limits>

namespace dh {

// Tells a walk that goes nowhere. A walker whose way left along its path has not shrunk by
// PROGRESS for HELD_SECONDS is held: by walkers in its way, by an edge it is pushed into, by
// a goal it gets no nearer to. Each such stretch counts once, and the walking states answer
// the first by planning afresh and the later ones by giving up on the goal, so that no run
// can hang whatever the island's layout.
class WalkProgress {
public:
    static constexpr float HELD_SECONDS = 3.0f; // seconds without progress that make a hold
    static constexpr float PROGRESS = 0.1f;     // world units nearer that count as progress

    // One frame of the walk: the way left in world units, the frame's seconds. True on the
    // frame a hold completes; the count then grows and the way left is measured afresh,
    // since the answer to a hold changes the path.
    bool Held(float wayLeft, float dt) {
        if (wayLeft < closest - PROGRESS) {
            closest = wayLeft;
            heldSeconds = 0.0f;
            return false;
        }
        heldSeconds += dt;
        if (heldSeconds < HELD_SECONDS)
            return false;
        heldSeconds = 0.0f;
        closest = std::numeric_limits<float>::infinity();
        ++holds;
        return true;
    }
    // Holds of this walk so far, >= 0.
    int Holds() const { return holds; }

private:
    float closest = std::numeric_limits<float>::infinity(); // the least way left since the last hold
    float heldSeconds = 0.0f;                               // without progress, seconds
    int holds = 0;
};

} // namespace dh
