#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"

#include <cmath>
#include <memory>
#include <vector>

namespace dh::test {

// What a recording output heard; shared, so that a test keeps it after handing the
// output to the scene.
struct AudioRecording {
    std::vector<float> samples; // every frame mixed so far
    int pumps = 0;              // frames of the game that took audio
    bool held = false;

    float Peak(size_t from = 0) const {
        float peak = 0.0f;
        for (size_t i = from; i < samples.size(); ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        return peak;
    }
};

// Mixes what a device would have played, one game frame's length at a time.
class RecordingAudioOutput : public AudioOutput {
public:
    static constexpr int SAMPLE_RATE = 8000; // enough to tell sounds apart, quick to render

    explicit RecordingAudioOutput(std::shared_ptr<AudioRecording> into) : recording(std::move(into)) {}

    int SampleRate() const override { return SAMPLE_RATE; }
    void Pump(Mixer& mixer, float seconds) override {
        owed += static_cast<double>(seconds) * SAMPLE_RATE;
        auto frames = static_cast<size_t>(owed);
        owed -= static_cast<double>(frames);
        std::vector<float>& out = recording->samples;
        out.resize(out.size() + frames);
        mixer.Render(std::span<float>(out).last(frames));
        ++recording->pumps;
    }
    void SetHeld(bool held) override { recording->held = held; }

private:
    std::shared_ptr<AudioRecording> recording;
    double owed = 0.0;
};

} // namespace dh::test
