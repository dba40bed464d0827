#pragma once

#include "engine/audio/AudioOutput.h"

namespace dh {

// Headless runs and tests: no device is touched and nothing is mixed, but voices run
// their course in time, so the mixer's state is the one a listener would have heard.
class NullAudioOutput : public AudioOutput {
public:
    static constexpr int SAMPLE_RATE = 22050;

    int SampleRate() const override { return SAMPLE_RATE; }
    void Pump(Mixer& mixer, float seconds) override;
    void SetHeld(bool) override {}
    bool Silent() const override { return true; }

private:
    double owed = 0.0; // frames of time passed but not yet skipped, < 1
};

} // namespace dh
