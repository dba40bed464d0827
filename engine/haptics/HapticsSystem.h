#pragma once

#include "engine/scene/SceneSystem.h"

#include <functional>

namespace dh {

// The scene's way to the device's vibration motor. It lives as long as the scene object,
// through every load. Nothing vibrates until the app gives it a motor: the web build does,
// where the browser has one; the desktop, headless runs and tests (unless they record
// the pulses) have none.
class HapticsSystem : public SceneSystem {
public:
    // Runs one pulse of the given length, in milliseconds, > 0.
    using Motor = std::function<void(int milliseconds)>;

    explicit HapticsSystem(Scene& s) : SceneSystem(s) {}

    FramePhase Phase() const override { return FramePhase::AfterUpdate; }
    void Step(float) override {}

    void SetMotor(Motor value) { motor = std::move(value); }
    // One pulse; nothing without a motor, or for a length of 0 or less.
    void Pulse(int milliseconds) const {
        if (motor && milliseconds > 0)
            motor(milliseconds);
    }

private:
    Motor motor;
};

} // namespace dh
