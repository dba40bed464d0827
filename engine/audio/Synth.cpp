/*
 * Renders layers of simple waves into sample buffers. For each frame MixLayer takes a wave value
 * from the phase, filters it, scales it by the envelope and the gains, and adds it to what the
 * buffer holds, so layers and notes pile up. Filter, noise and phase start afresh on each call, so
 * one note never affects the next. The sum is left unclipped: RenderSound clips after its last
 * layer, and another caller that needs full scale has to do the same.
 */
#include "engine/audio/Synth.h"

#include "engine/audio/SoftClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dh {

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
// A gliding cutoff moves the filter this often, in frames: smooth to the ear, cheap.
constexpr int FILTER_UPDATE_FRAMES = 32;
constexpr float MAX_CUTOFF_SHARE = 0.45f; // of the sample rate: the filter stays stable

// A second-order filter in the common "cookbook" form.
class Biquad {
public:
    Biquad(FilterKind kind, float q) : kind(kind), q(q) {}

    // Changes the coefficients but keeps the past samples, so the cutoff can move in mid-sound
    // without restarting the filter.
    void Tune(float cutoff, int sampleRate) {
        // At 22050 Hz the limit is 9922.5 Hz, so a cutoff of 20000 is lowered to that.
        float limit = MAX_CUTOFF_SHARE * static_cast<float>(sampleRate);
        float w = TWO_PI * std::clamp(cutoff, 10.0f, limit) / static_cast<float>(sampleRate);
        float cosw = std::cos(w), alpha = std::sin(w) / (2.0f * q);
        float a0 = 1.0f + alpha;
        switch (kind) {
        case FilterKind::LowPass:
            b0 = b2 = (1.0f - cosw) * 0.5f / a0;
            b1 = (1.0f - cosw) / a0;
            break;
        case FilterKind::HighPass:
            b0 = b2 = (1.0f + cosw) * 0.5f / a0;
            b1 = -(1.0f + cosw) / a0;
            break;
        case FilterKind::BandPass:
            b0 = alpha / a0;
            b1 = 0.0f;
            b2 = -alpha / a0;
            break;
        case FilterKind::None:
            b0 = 1.0f;
            b1 = b2 = 0.0f;
            break;
        }
        a1 = -2.0f * cosw / a0;
        a2 = (1.0f - alpha) / a0;
        if (kind == FilterKind::None)
            a1 = a2 = 0.0f;
    }

    float Process(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    FilterKind kind;
    float q;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
};

// xorshift32, for noise that is the same on every run.
class NoiseSource {
public:
    // xorshift never leaves a state of 0, so a seed of 0 is replaced.
    explicit NoiseSource(uint32_t seed) : state(seed == 0 ? 1u : seed) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits over 2^23 run from 0 to just under 2, which gives -1 to just under 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t state;
};

// The release falls from the level reached at `length`, even in mid-attack: attack 0.2 and length
// 0.1 release from 0.5. With an attack or decay of 0 its branch is not taken, so nothing divides
// by zero.
float Envelope(const SynthLayer& l, float t) {
    auto held = [&l](float at) {
        if (at < l.attack)
            return at / l.attack;
        if (at < l.attack + l.decay)
            return 1.0f - (1.0f - l.sustain) * ((at - l.attack) / l.decay);
        return l.sustain;
    };
    if (t < l.length)
        return held(t);
    if (l.release <= 0.0f)
        return 0.0f;
    return held(l.length) * std::max(0.0f, 1.0f - (t - l.length) / l.release);
}

// Moves by equal ratios, as pitch is heard: halfway from 200 to 800 is 400. A `to` of 0 means no
// glide.
float Glide(float from, float to, float share) {
    return to > 0.0f ? from * std::pow(to / from, std::clamp(share, 0.0f, 1.0f)) : from;
}

} // namespace

float LayerEnd(const SynthLayer& layer) {
    return layer.start + layer.length + layer.release;
}

void MixLayer(const SynthLayer& layer, float gain, int sampleRate, std::span<float> out, long offset,
              bool wrap) {
    if (out.empty() || sampleRate <= 0)
        return;
    const float rate = static_cast<float>(sampleRate);
    // This is 0 when length and release are both 0, so the loop's division by their sum never
    // meets a zero.
    const long frames = static_cast<long>(std::ceil((layer.length + layer.release) * rate));
    const long size = static_cast<long>(out.size());
    Biquad filter(layer.filter.kind, layer.filter.resonance);
    NoiseSource noise(layer.seed);
    float phase = 0.0f;
    float held = noise.Next();
    for (long i = 0; i < frames; ++i) {
        long at = offset + i;
        if (at >= size) {
            if (!wrap)
                break;
            // A modulo, since a tail longer than the buffer goes round more than once.
            at %= size;
        }
        const float t = static_cast<float>(i) / rate;
        // The pitch glide ends with `length` and holds through the release, while the cutoff glide
        // spans both.
        const float share = layer.length > 0.0f ? t / layer.length : 1.0f;
        if (layer.filter.kind != FilterKind::None && i % FILTER_UPDATE_FRAMES == 0)
            filter.Tune(
                Glide(layer.filter.cutoff, layer.filter.cutoffEnd, t / (layer.length + layer.release)),
                sampleRate);
        float v = 0.0f;
        switch (layer.wave) {
        case Waveform::Sine:
            v = std::sin(TWO_PI * phase);
            break;
        case Waveform::Triangle:
            v = 1.0f - 4.0f * std::fabs(phase - 0.5f);
            break;
        case Waveform::Square:
            v = phase < layer.duty ? 1.0f : -1.0f;
            break;
        case Waveform::Saw:
            v = 2.0f * phase - 1.0f;
            break;
        case Waveform::Noise:
            v = held;
            break;
        }
        phase += Glide(layer.frequency, layer.slideTo, share) / rate;
        // Noise takes a new value once per cycle, so the layer's frequency sets how coarse it
        // sounds.
        if (phase >= 1.0f) {
            phase -= std::floor(phase);
            held = noise.Next();
        }
        out[static_cast<size_t>(at)] += filter.Process(v) * Envelope(layer, t) * layer.gain * gain;
    }
}

std::vector<float> RenderSound(const SynthSound& sound, int sampleRate) {
    float end = 0.0f;
    for (const SynthLayer& layer : sound.layers)
        end = std::max(end, LayerEnd(layer));
    std::vector<float> out(static_cast<size_t>(std::ceil(end * static_cast<float>(std::max(sampleRate, 1)))));
    for (const SynthLayer& layer : sound.layers)
        MixLayer(layer, sound.gain, sampleRate, out,
                 std::lround(layer.start * static_cast<float>(sampleRate)), false);
    for (float& s : out)
        s = SoftClip(s);
    return out;
}

} // namespace dh
