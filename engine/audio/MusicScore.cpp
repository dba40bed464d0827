/*
 * Builds the samples of a music loop from its score. The longest voice sets the loop's length in
 * beats, and tempo turns beats into seconds. Each sounding note is mixed in as a copy of its
 * voice's tone with wrapping on, and the sum is soft clipped once, after the last voice.
 */
#include "engine/audio/MusicScore.h"

#include "engine/audio/SoftClip.h"
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace dh {

namespace {

float VoiceBeats(const MusicVoice& voice) {
    float beats = 0.0f;
    for (const MusicNote& note : voice.notes)
        beats += note.beats;
    return beats;
}

float LoopBeats(const MusicScore& score) {
    float beats = 0.0f;
    for (const MusicVoice& voice : score.voices)
        beats = std::max(beats, VoiceBeats(voice));
    return beats;
}

} // namespace

std::optional<float> NoteFrequency(std::string_view name) {
    static constexpr int STEPS[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G above C
    if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G')
        return std::nullopt;
    int semitone = STEPS[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8')
        return std::nullopt;
    // A4 gives 12 * 5 + 9 = 69, which the next line maps to 440 Hz. "Cb4" gives 60 - 1 = 59, the
    // same pitch as "B3".
    int midi = 12 * (name[at] - '0' + 1) + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

float LoopSeconds(const MusicScore& score) {
    return score.tempo > 0.0f ? LoopBeats(score) * 60.0f / score.tempo : 0.0f;
}

std::vector<float> RenderMusicLoop(const MusicScore& score, int sampleRate) {
    const float loopBeats = LoopBeats(score);
    const float beatSeconds = score.tempo > 0.0f ? 60.0f / score.tempo : 0.0f;
    std::vector<float> out(
        static_cast<size_t>(std::ceil(LoopSeconds(score) * static_cast<float>(sampleRate))));
    if (out.empty())
        return out;
    for (const MusicVoice& voice : score.voices) {
        // A voice of no length would never move `beat` on, and one without notes would make the
        // modulo below divide by zero.
        if (VoiceBeats(voice) <= 0.0f)
            continue;
        float beat = 0.0f;
        for (size_t i = 0; beat < loopBeats; i = (i + 1) % voice.notes.size()) {
            const MusicNote& note = voice.notes[i];
            if (note.frequency > 0.0f) {
                SynthLayer tone = voice.tone;
                tone.frequency = note.frequency;
                tone.slideTo = 0.0f;
                // A note that would pass the loop's end is cut there, so only its release wraps:
                // in an 8 beat loop, a 3 beat note starting at beat 6 gets 2 beats.
                tone.length = std::min(note.beats, loopBeats - beat) * beatSeconds;
                MixLayer(tone, score.gain, sampleRate, out,
                         std::lround(beat * beatSeconds * static_cast<float>(sampleRate)), true);
            }
            beat += note.beats;
        }
    }
    for (float& s : out)
        s = SoftClip(s);
    return out;
}

} // namespace dh
