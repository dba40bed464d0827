#pragma once

#include "engine/audio/SynthSound.h"

#include <optional>
#include <string_view>
#include <vector>

namespace dh {

struct MusicNote {
    float beats = 1.0f;     // how long it lasts, > 0
    float frequency = 0.0f; // Hz; 0 is a rest
};

// One line of the music, played on one tone. The tone's frequency, start and length
// come from each note; its envelope, wave, filter and gain are the voice's sound.
struct MusicVoice {
    SynthLayer tone;
    std::vector<MusicNote> notes;
};

// A short loop of a few voices. The loop is as long as the longest voice; a shorter
// voice plays its notes again until the loop ends.
struct MusicScore {
    float tempo = 80.0f; // beats per minute, 30..240
    float gain = 1.0f;   // 0..4
    std::vector<MusicVoice> voices;
};

// The frequency of a note name such as "A4" (440 Hz), "C#3" or "Bb2"; none for
// anything else. Octaves 0 to 8.
std::optional<float> NoteFrequency(std::string_view name);
// Seconds the loop lasts.
float LoopSeconds(const MusicScore& score);
// The loop, mono at `sampleRate`: the tails of its last notes ring on over its start,
// so that it repeats without a seam. Every sample is within full scale.
std::vector<float> RenderMusicLoop(const MusicScore& score, int sampleRate);

} // namespace dh
