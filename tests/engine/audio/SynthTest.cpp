/*
 * Renders short synthesised sounds and measures the samples: peak level, sign changes, and the
 * largest step between neighbours. A shared tone gives the tests a known envelope, and a test then
 * changes the fields it is about. The last test takes the soft clipping curve by itself, away from
 * any rendering.
 */
#include "engine/audio/Synth.h"
#include "engine/audio/SoftClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace dh {
namespace {

constexpr int RATE = 22050;

// The largest magnitude. A NaN sample goes unnoticed, because comparing the running peak with it
// is false, so a caller that cares must look for one separately.
float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

// Counts sign changes within [from, to), about two for each cycle of a tone. Zero counts as
// positive, so a run of zeros adds none.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return n;
}

SynthLayer Tone(Waveform wave, float frequency = 440.0f) {
    SynthLayer l;
    l.wave = wave;
    l.frequency = frequency;
    l.attack = 0.01f;
    l.decay = 0.05f;
    l.sustain = 0.6f;
    l.length = 0.2f;
    l.release = 0.1f;
    return l;
}

TEST(Synth, TheSameParametersRenderTheSameSamplesAndTheNoiseSeedChoosesTheNoise) {
    SynthSound sound;
    sound.layers = {Tone(Waveform::Noise, 3000.0f), Tone(Waveform::Square, 220.0f)};
    sound.layers[0].filter = {FilterKind::BandPass, 800.0f, 3000.0f, 4.0f};
    sound.layers[1].slideTo = 110.0f;
    std::vector<float> first = RenderSound(sound, RATE);
    EXPECT_EQ(first, RenderSound(sound, RATE));
    // Without this, two silent buffers would also compare equal.
    ASSERT_GT(Peak(first), 0.05f);

    sound.layers[0].seed = 2;
    EXPECT_NE(first, RenderSound(sound, RATE));
}

TEST(Synth, ASoundLastsUntilItsLastLayerHasReleasedAndIsSilentBeforeALayerStarts) {
    SynthSound sound;
    SynthLayer late = Tone(Waveform::Sine);
    late.start = 0.25f;
    sound.layers = {late};
    std::vector<float> samples = RenderSound(sound, RATE);
    EXPECT_EQ(samples.size(), static_cast<size_t>(std::ceil(LayerEnd(late) * RATE)));
    // 0.25 s is 5512.5 frames; rounding down keeps the checked part wholly before the layer
    // starts.
    size_t startFrame = static_cast<size_t>(0.25f * RATE);
    EXPECT_EQ(Peak(std::vector<float>(samples.begin(), samples.begin() + static_cast<long>(startFrame))),
              0.0f);
    EXPECT_GT(Peak(samples), 0.4f);
    // The release ends in silence, not in a click.
    EXPECT_LT(std::fabs(samples.back()), 0.01f);
}

TEST(Synth, APitchSlideChangesThePitchAcrossTheNote) {
    SynthLayer l = Tone(Waveform::Sine, 200.0f);
    l.slideTo = 800.0f;
    // Full sustain and no release keep the tone going to the end of the buffer, so quarters of the
    // buffer are quarters of the slide.
    l.sustain = 1.0f;
    l.release = 0.0f;
    SynthSound sound{{l}, 1.0f};
    std::vector<float> s = RenderSound(sound, RATE);
    size_t quarter = s.size() / 4;
    // Rising from 200 to 800 Hz over 0.2 s gives roughly 24 sign changes in the first quarter and
    // 68 in the last.
    int early = ZeroCrossings(s, 0, quarter), late = ZeroCrossings(s, 3 * quarter, s.size());
    // An even glide in pitch: the last quarter sounds about 2.8 times as high as the first.
    EXPECT_GT(late, 2 * early);
}

TEST(Synth, ALowPassTakesTheEdgeOffASquareWave) {
    SynthLayer raw = Tone(Waveform::Square, 300.0f);
    raw.sustain = 1.0f;
    SynthLayer soft = raw;
    soft.filter = {FilterKind::LowPass, 400.0f, 0.0f, 0.707f};
    // The largest step from one sample to the next: a whole swing at each edge of the raw wave.
    auto steepest = [](const std::vector<float>& s) {
        float step = 0.0f;
        for (size_t i = 1; i < s.size(); ++i)
            step = std::max(step, std::fabs(s[i] - s[i - 1]));
        return step;
    };
    // The two sounds differ in the filter alone, so the ratio of their steepest steps shows what
    // the filter did.
    EXPECT_LT(steepest(RenderSound({{soft}, 1.0f}, RATE)), 0.2f * steepest(RenderSound({{raw}, 1.0f}, RATE)));
}

TEST(Synth, NoSoundEverExceedsFullScale) {
    struct Case {
        const char* what;
        SynthSound sound;
    };
    SynthLayer ringing = Tone(Waveform::Saw, 120.0f);
    ringing.gain = 1.0f;
    ringing.filter = {FilterKind::LowPass, 130.0f, 6000.0f, 12.0f};
    SynthLayer loud = Tone(Waveform::Square, 60.0f);
    loud.gain = 1.0f;
    loud.sustain = 1.0f;
    SynthLayer hiss = Tone(Waveform::Noise, 20000.0f);
    hiss.gain = 1.0f;
    // The cutoff starts at 20000 Hz while half the sample rate is 11025 Hz, so the filter has to
    // stay stable with a value beyond what the rate can carry.
    hiss.filter = {FilterKind::HighPass, 20000.0f, 20.0f, 12.0f};
    // Without a limit, eight squares at gain 1 under a sound gain of 4 could reach 32.
    const Case cases[] = {
        {"a resonant filter swept through a loud saw", {{ringing}, 4.0f}},
        {"eight full-scale squares at once, four times as loud", {std::vector<SynthLayer>(8, loud), 4.0f}},
        {"noise through a ringing high-pass above the sample rate's half", {{hiss, hiss}, 4.0f}},
    };
    for (const Case& c : cases) {
        std::vector<float> s = RenderSound(c.sound, RATE);
        EXPECT_LT(Peak(s), 1.0f) << c.what;
        // The lower bound keeps a near-silent result from passing.
        EXPECT_GT(Peak(s), 0.5f) << c.what;
        // Peak skips NaN, so it has to be looked for here.
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); })) << c.what;
    }
}

TEST(SoftClip, PassesQuietSamplesAndBendsLoudOnesSmoothlyUnderFullScale) {
    EXPECT_EQ(SoftClip(0.3f), 0.3f);
    EXPECT_EQ(SoftClip(-SOFT_CLIP_KNEE), -SOFT_CLIP_KNEE);
    // Each value must give more than one a hundredth smaller, so the curve still rises between 99
    // and 100 while staying strictly below 1.
    for (float x : {0.61f, 0.9f, 1.5f, 10.0f, 100.0f}) {
        EXPECT_LT(SoftClip(x), 1.0f) << x;
        EXPECT_GT(SoftClip(x), SoftClip(x * 0.99f)) << x;
        EXPECT_EQ(SoftClip(-x), -SoftClip(x)) << x;
    }
    // No corner at the knee: the slope just above it is still about 1.
    EXPECT_NEAR((SoftClip(SOFT_CLIP_KNEE + 1e-3f) - SOFT_CLIP_KNEE) / 1e-3f, 1.0f, 0.01f);
    // This far out the result may round to 1 itself, so the bound is not strict as it is above.
    EXPECT_LE(SoftClip(1e30f), 1.0f);
    EXPECT_EQ(SoftClip(std::nanf("")), 0.0f);
}

} // namespace
} // namespace dh
