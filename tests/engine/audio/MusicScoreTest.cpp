/*
 * Checks the path from note names to a rendered loop: names become frequencies, a score gets its
 * length from tempo and beats, and rendering mixes its voices into one buffer meant to repeat. A
 * helper score pairs a long bass with a one-beat tick, and the tests trim it or build their own to
 * isolate one effect.
 */
#include "engine/audio/MusicScore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace dh {
namespace {

constexpr int RATE = 8000;

TEST(MusicScore, NoteNamesGiveEqualTemperedFrequencies) {
    struct Case {
        const char* name;
        float hz;
    };
    // A refused name would turn into 0 Hz through value_or and miss its expected value. C#4 and
    // Db4 are the same pitch.
    for (const Case& c : {Case{"A4", 440.0f}, Case{"A3", 220.0f}, Case{"C4", 261.63f}, Case{"C#4", 277.18f},
                          Case{"Db4", 277.18f}, Case{"B0", 30.87f}, Case{"G8", 6271.93f}})
        EXPECT_NEAR(NoteFrequency(c.name).value_or(0.0f), c.hz, 0.01f) << c.name;
    for (const char* bad : {"", "A", "H4", "a4", "A9", "A#", "C##4", "C4 ", "R"})
        EXPECT_FALSE(NoteFrequency(bad)) << '"' << bad << '"';
}

MusicScore TwoVoices() {
    MusicScore score;
    score.tempo = 120.0f; // half a second a beat
    MusicVoice bass;
    bass.tone.wave = Waveform::Triangle;
    bass.tone.sustain = 0.5f;
    bass.tone.release = 0.3f;
    bass.notes = {{2.0f, 0.0f}, {2.0f, 110.0f}}; // a rest, then a note ringing past the end
    MusicVoice tick;
    tick.notes = {{1.0f, 880.0f}};
    score.voices = {bass, tick};
    return score;
}

TEST(MusicScore, TheLoopLastsItsLongestVoiceAndAShorterVoiceRepeatsToFillIt) {
    // The bass has 4 beats of 0.5 s each, so 2 s; the tick's single beat does not shorten the
    // loop.
    EXPECT_FLOAT_EQ(LoopSeconds(TwoVoices()), 2.0f);

    MusicScore score;
    score.tempo = 120.0f;
    MusicVoice silence;
    silence.notes = {{4.0f, 0.0f}};
    MusicVoice tick; // decays to nothing within a fifth of its beat
    tick.notes = {{1.0f, 880.0f}};
    score.voices = {silence, tick};
    std::vector<float> s = RenderMusicLoop(score, RATE);
    ASSERT_EQ(s.size(), static_cast<size_t>(2 * RATE));
    auto peak = [&s](float from, float to) {
        return *std::max_element(s.begin() + static_cast<long>(from * RATE),
                                 s.begin() + static_cast<long>(to * RATE));
    };
    // Four beats of 0.5 s fill the 2 s loop. Each must open with a tick and then fall quiet, which
    // shows that the one-beat voice was repeated.
    for (int beat = 0; beat < 4; ++beat) {
        float at = 0.5f * static_cast<float>(beat);
        EXPECT_GT(peak(at, at + 0.05f), 0.05f) << beat;
        EXPECT_LT(peak(at + 0.2f, at + 0.45f), 0.01f) << beat;
    }
}

TEST(MusicScore, TheLastNoteRingsOnOverTheLoopsStartSoThatItRepeatsWithoutASeam) {
    MusicScore score = TwoVoices();
    score.voices.resize(1); // the bass alone: its first two beats are a rest
    std::vector<float> s = RenderMusicLoop(score, RATE);
    // The rest covers the first second, so sound in the first 0.1 s can only be the last note's
    // 0.3 s release carried round from the end.
    float startPeak = 0.0f;
    for (int i = 0; i < RATE / 10; ++i)
        startPeak = std::max(startPeak, std::fabs(s[static_cast<size_t>(i)]));
    EXPECT_GT(startPeak, 0.01f);
    EXPECT_EQ(s, RenderMusicLoop(score, RATE));
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::fabs(v) < 1.0f; }));
}

} // namespace
} // namespace dh
