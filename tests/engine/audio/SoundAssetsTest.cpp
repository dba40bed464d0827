/*
 * Feeds JSON text to the two asset parsers and checks the structures and log lines that come back.
 * Sounds are judged one by one: an entry that cannot be read is dropped with a log line and its
 * neighbours stay. Music is all or nothing, since a score with a bad part gives no score at all.
 * The captured log shows that a refusal is reported and, for sounds, which field caused it.
 */
#include "engine/audio/SoundAssets.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace dh {
namespace {

TEST(SoundAssets, ASoundReadsEveryFieldAndKeepsTheDefaultsOfTheOthers) {
    // The first sound sets many fields to values of their own, so one read into the wrong place
    // shows up. The second layer and the second sound leave most of them out.
    std::vector<SoundAsset> sounds = ParseSoundAssets(R"({"sounds": [
        {"name": "chop", "bus": "effects", "volume": 0.8, "maxVoices": 3, "pitchVariation": 0.1, "gain": 1.5,
         "layers": [{"wave": "noise", "start": 0.01, "frequency": 3000, "slideTo": 800, "attack": 0,
                     "decay": 0.08, "sustain": 0.2, "length": 0.05, "release": 0.04, "gain": 0.7, "seed": 9,
                     "filter": {"kind": "bandpass", "cutoff": 1200, "cutoffEnd": 600, "resonance": 3}},
                    {"wave": "square", "duty": 0.25}]},
        {"name": "theme", "bus": "music", "layers": [{}]}]})",
                                                      "test");
    ASSERT_EQ(sounds.size(), 2u);
    const SoundAsset& chop = sounds[0];
    EXPECT_EQ(chop.name, "chop");
    EXPECT_EQ(chop.settings.maxVoices, 3);
    EXPECT_FLOAT_EQ(chop.settings.volume, 0.8f);
    EXPECT_FLOAT_EQ(chop.settings.pitchVariation, 0.1f);
    EXPECT_FLOAT_EQ(chop.synth.gain, 1.5f);
    ASSERT_EQ(chop.synth.layers.size(), 2u);
    const SynthLayer& l = chop.synth.layers[0];
    EXPECT_EQ(l.wave, Waveform::Noise);
    EXPECT_FLOAT_EQ(l.slideTo, 800.0f);
    EXPECT_EQ(l.seed, 9u);
    EXPECT_EQ(l.filter.kind, FilterKind::BandPass);
    EXPECT_FLOAT_EQ(l.filter.cutoffEnd, 600.0f);
    EXPECT_FLOAT_EQ(chop.synth.layers[1].duty, 0.25f);
    // Compared with a default-built layer, so the check still holds if the default frequency is
    // changed.
    EXPECT_FLOAT_EQ(chop.synth.layers[1].frequency, SynthLayer{}.frequency);
    EXPECT_EQ(sounds[1].settings.bus, AudioBus::Music);
}

TEST(SoundAssets, ABadEntryIsLeftOutWithOneLogLineAndTheOthersLoad) {
    // One element to place after a good sound, and a piece of the log line it must cause.
    struct Case {
        const char* entry;
        const char* logged;
    };
    // The entry number in the expected texts counts layers within the sound, from 0. Where a case
    // reuses the name "fine", the sound that came first keeps it.
    const Case cases[] = {
        {R"({"layers": [{}]})", R"("name" is not a name)"},
        {R"({"name": "", "layers": [{}]})", R"("name" is not a name)"},
        {R"({"name": "x"})", R"("layers" is not a list)"},
        {R"({"name": "x", "layers": []})", R"("layers" is not a list)"},
        {R"({"name": "x", "bus": "voice", "layers": [{}]})", R"("bus" is not one of)"},
        {R"({"name": "x", "maxVoices": 0, "layers": [{}]})", R"("maxVoices" is not a whole number)"},
        {R"({"name": "x", "volume": "loud", "layers": [{}]})", R"("volume" is not a number)"},
        {R"({"name": "x", "layers": [{"frequency": 5}]})", R"(entry 0: "frequency")"},
        {R"({"name": "x", "layers": [{"length": 1e9}]})", R"(entry 0: "length")"},
        {R"({"name": "x", "layers": [{"slideTo": 3}]})", R"(entry 0: "slideTo" is not 0)"},
        {R"({"name": "x", "layers": [{"wave": "organ"}]})", R"(entry 0: "wave")"},
        {R"({"name": "x", "layers": [{"filter": {"resonance": 100}}]})", R"("filter" "resonance")"},
        {R"({"name": "x", "layers": [{"filter": 4}]})", R"("filter" is not an object)"},
        {R"({"name": "fine", "layers": [{}]})", R"("name" "fine" is taken)"},
        {R"(7)", R"(sound 1 is not an object)"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so the count of one line belongs to this entry alone.
        LogCapture log;
        // The good sound comes first, which makes the case sound 1 when counting from 0.
        std::string text = std::string(R"({"sounds": [{"name": "fine", "layers": [{}]}, )") + c.entry + "]}";
        std::vector<SoundAsset> sounds = ParseSoundAssets(text, "sounds.json");
        ASSERT_EQ(sounds.size(), 1u) << c.entry;
        EXPECT_EQ(sounds[0].name, "fine");
        ASSERT_EQ(log.Lines().size(), 1u) << c.entry;
        EXPECT_TRUE(log.Contains(c.logged)) << c.entry << " logged " << log.Lines()[0];
        EXPECT_TRUE(log.Contains("left out")) << c.entry;
    }
    // Here the text as a whole is unusable: empty, a list at the top, a "sounds" that is no list,
    // or no "sounds" at all. No sound comes back and at least one line is logged.
    for (const char* whole : {"", "[]", R"({"sounds": 3})", R"({"noise": []})"}) {
        LogCapture log;
        EXPECT_TRUE(ParseSoundAssets(whole, "sounds.json").empty()) << whole;
        EXPECT_FALSE(log.Lines().empty()) << whole;
    }
}

TEST(SoundAssets, MusicReadsItsNotesAndAnyFaultLeavesNoMusic) {
    // A note is a name, a colon and a length in beats. Notes are separated by spaces, and the
    // double space must not produce an extra one.
    std::optional<MusicScore> score = ParseMusicScore(
        R"({"tempo": 90, "gain": 0.8, "voices": [{"tone": {"wave": "triangle"}, "notes": "C3:2  R:0.5 A4:1.5"}]})",
        "music.json");
    ASSERT_TRUE(score);
    EXPECT_FLOAT_EQ(score->tempo, 90.0f);
    ASSERT_EQ(score->voices.size(), 1u);
    EXPECT_EQ(score->voices[0].tone.wave, Waveform::Triangle);
    ASSERT_EQ(score->voices[0].notes.size(), 3u);
    // R is a rest, stored as frequency 0 with its length kept, so that the notes after it stay in
    // time.
    EXPECT_FLOAT_EQ(score->voices[0].notes[1].frequency, 0.0f);
    EXPECT_FLOAT_EQ(score->voices[0].notes[1].beats, 0.5f);
    EXPECT_FLOAT_EQ(score->voices[0].notes[2].frequency, 440.0f);

    // A length must be positive and readable to its last character, so 0, -1 and 1x fail, as does
    // a note with no length. The gain of 3 shows that a tone's values are checked in music too.
    for (const char* bad :
         {R"({"voices": []})", R"({"tempo": 0, "voices": [{"notes": "C3:1"}]})",
          R"({"voices": [{"notes": ""}]})", R"({"voices": [{"notes": "C3"}]})",
          R"({"voices": [{"notes": "C3:0"}]})", R"({"voices": [{"notes": "C3:-1"}]})",
          R"({"voices": [{"notes": "C3:1x"}]})", R"({"voices": [{"notes": "X3:1"}]})",
          R"({"voices": [{"notes": 5}]})", R"({"voices": [{"tone": {"gain": 3}, "notes": "C3:1"}]})", "{"}) {
        LogCapture log;
        EXPECT_FALSE(ParseMusicScore(bad, "music.json")) << bad;
        EXPECT_EQ(log.Lines().size(), 1u) << bad;
    }
}

} // namespace
} // namespace dh
