#pragma once

#include "engine/scene/Scene.h"

#include <functional>

namespace dh {

// Steps a scene with a fixed delta, as fast as it can: headless play and tests.
class FixedStepRunner {
public:
    static constexpr float DEFAULT_STEP = 1.0f / 60.0f;

    explicit FixedStepRunner(Scene& s, float stepSeconds = DEFAULT_STEP) : scene(s), step(stepSeconds) {}

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            scene.Step(step);
    }
    // Steps until `done` holds (checked after each frame) or `maxFrames` ran; true when it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            scene.Step(step);
            if (done())
                return true;
        }
        return false;
    }
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / step + 0.5f)); }
    float Step() const { return step; }

private:
    Scene& scene;
    float step;
};

} // namespace dh
