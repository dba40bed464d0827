#pragma once

#include "engine/audio/AudioOutput.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dh {

// The sound device through OpenAL: one streaming source fed from the mixer a buffer at a
// time. The desktop links the system's OpenAL; the web build its own over the page's
// audio, with the same calls.
class OpenAlOutput : public AudioOutput {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int BUFFER_FRAMES = 1024; // about 23 ms each
    static constexpr int BUFFER_COUNT = 5;     // queued ahead: covers a frame that takes 100 ms

    // None, with the reason, when no device or context opens.
    static std::unique_ptr<OpenAlOutput> Open(std::string* whyNot);
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    int SampleRate() const override { return SAMPLE_RATE; }
    void Pump(Mixer& mixer, float seconds) override;
    void SetHeld(bool held) override;

private:
    OpenAlOutput() = default;
    void Fill(Mixer& mixer, uint32_t buffer);

    void* device = nullptr;
    void* context = nullptr;
    uint32_t source = 0;
    std::array<uint32_t, BUFFER_COUNT> buffers{};
    std::vector<float> mix = std::vector<float>(BUFFER_FRAMES);
    std::vector<int16_t> pcm = std::vector<int16_t>(BUFFER_FRAMES);
    bool primed = false;
    bool held = false;
};

} // namespace dh
