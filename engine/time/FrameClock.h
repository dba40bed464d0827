#pragma once

namespace dh {

// Game time of one scene: advanced once per frame by the frame's delta.
struct FrameClock {
    double time = 0.0;      // seconds of game time since the scene was created
    float deltaTime = 0.0f; // seconds the current frame advances, >= 0
    int frameCount = 0;     // frames stepped so far; the first frame is 1

    void Advance(float dt) {
        deltaTime = dt < 0.0f ? 0.0f : dt;
        time += deltaTime;
        ++frameCount;
    }
};

} // namespace dh
