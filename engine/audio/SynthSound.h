#pragma once

#include <cstdint>
#include <vector>

namespace dh {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };
enum class FilterKind { None, LowPass, HighPass, BandPass };

// A resonant filter over one layer; its cutoff may glide from start to end of the layer.
struct SynthFilter {
    FilterKind kind = FilterKind::None;
    float cutoff = 2000.0f;   // Hz at the layer's start, 20..20000 (kept under half the sample rate)
    float cutoffEnd = 0.0f;   // Hz at the layer's end; 0 keeps `cutoff`
    float resonance = 0.707f; // quality factor, 0.5..12: above 1 the cutoff rings
};

// One tone of a sound: an oscillator with a pitch slide, an envelope and a filter.
// Noise is sample-and-hold noise drawn anew `frequency` times a second, so it has a
// pitch too: low for a thud, high for a hiss.
struct SynthLayer {
    Waveform wave = Waveform::Sine;
    float start = 0.0f;       // seconds after the sound's start, 0..10
    float frequency = 440.0f; // Hz at the start, 20..20000
    float slideTo = 0.0f;     // Hz reached at the end of `length` (an even glide in pitch); 0: no slide
    float duty = 0.5f;        // Square: share of each period spent high, 0.05..0.95
    float attack = 0.005f;    // seconds from silence to the peak, 0..10
    float decay = 0.1f;       // seconds from the peak down to `sustain`, 0..10
    float sustain = 0.0f;     // level held after the decay until `length`, 0..1
    float length = 0.1f;      // seconds the note is held before its release, 0..10
    float release = 0.05f;    // seconds from the level at `length` down to silence, 0..10
    float gain = 0.5f;        // peak level, 0..1
    uint32_t seed = 1;        // Noise: the same seed draws the same noise
    SynthFilter filter;
};

// A sound effect: its layers summed, scaled and softly clipped to full scale.
struct SynthSound {
    std::vector<SynthLayer> layers;
    float gain = 1.0f; // 0..4
};

} // namespace dh
