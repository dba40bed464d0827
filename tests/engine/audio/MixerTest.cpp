/*
 * Drives a mixer by hand, with no device or scene: sounds are registered, voices started, and
 * blocks rendered or skipped, so time moves only as far as a test asks. Flat sounds make the
 * output level show the gain applied to them. Together the tests pin down voice limits and
 * stealing, playback length, bus volume and ducking, and the handling of odd input.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace dh {
namespace {

// At 1000 frames a second one frame is a millisecond, so the frame counts below read as times.
constexpr int RATE = 1000;

// A steady level, so that what the mixer does to it is easy to read.
std::vector<float> Flat(size_t frames, float level = 0.5f) {
    return std::vector<float>(frames, level);
}

std::vector<float> Render(Mixer& mixer, size_t frames) {
    std::vector<float> out(frames);
    mixer.Render(out);
    return out;
}

TEST(Mixer, ABurstOfOneSoundPlaysOnNoMoreThanItsVoicesAndRestartsTheOldest) {
    Mixer mixer(RATE);
    SoundId chop = mixer.AddSound("chop", Flat(100), {AudioBus::Effects, 1.0f, 3, 0.0f});
    std::vector<VoiceId> voices;
    for (int i = 0; i < 12; ++i)
        voices.push_back(mixer.Play(chop));
    EXPECT_EQ(mixer.PlayingVoices(chop), 3);
    // Starts counts all twelve plays, including those whose voices were taken over by later ones.
    EXPECT_EQ(mixer.Starts(chop), 12);
    // The last three plays hold the voices; the earlier handles read as ended.
    EXPECT_EQ(std::count_if(voices.begin(), voices.end(), [&](VoiceId v) { return mixer.IsPlaying(v); }), 3);
    EXPECT_TRUE(mixer.IsPlaying(voices.back()));
    EXPECT_FALSE(mixer.IsPlaying(voices.front()));
    // Three voices at 0.5 sum to 1.5 and come out softly clipped under full scale.
    std::vector<float> out = Render(mixer, 10);
    EXPECT_LT(out[0], 1.0f);
    EXPECT_GT(out[0], 0.85f);
}

TEST(Mixer, WhenEveryVoiceIsBusyTheOldestOneShotGivesWayButALoopNeverDoes) {
    Mixer mixer(RATE);
    SoundId music = mixer.AddSound("music", Flat(50), {AudioBus::Music, 1.0f, 1, 0.0f});
    // The sound's own limit equals the whole pool, so it is the pool that runs out here and not
    // the per-sound limit.
    SoundId tick = mixer.AddSound("tick", Flat(100), {AudioBus::Effects, 1.0f, Mixer::MAX_VOICES, 0.0f});
    VoiceId loop = mixer.Loop(music);
    VoiceId first = mixer.Play(tick);
    // The loop leaves MAX_VOICES - 1 places for MAX_VOICES + 1 ticks, so two ticks are pushed out,
    // the first among them. The loop is older than both and stays.
    for (int i = 0; i < Mixer::MAX_VOICES; ++i)
        mixer.Play(tick);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_EQ(mixer.PlayingVoices(tick), Mixer::MAX_VOICES - 1);
}

TEST(Mixer, OneShotsEndAtTheirLastSampleLoopsGoOnAndPitchSetsTheSpeed) {
    Mixer mixer(RATE);
    SoundId shot = mixer.AddSound("shot", Flat(100), {});
    SoundId loop = mixer.AddSound("loop", Flat(30), {AudioBus::Music, 1.0f, 1, 0.0f});
    VoiceId normal = mixer.Play(shot);
    VoiceId fast = mixer.Play(shot, 2.0f);
    VoiceId music = mixer.Loop(loop);
    // After 60 frames the normal voice has 40 left, while the one at double speed has covered 120
    // and run past its end.
    Render(mixer, 60);
    EXPECT_TRUE(mixer.IsPlaying(normal));
    EXPECT_FALSE(mixer.IsPlaying(fast));
    // Skip moves voices on without handing out samples: 60 + 50 frames pass the end at 100.
    mixer.Skip(50);
    EXPECT_FALSE(mixer.IsPlaying(normal));
    EXPECT_TRUE(mixer.IsPlaying(music));
    mixer.Stop(music);
    EXPECT_FALSE(mixer.IsPlaying(music));
    EXPECT_EQ(Render(mixer, 10), std::vector<float>(10, 0.0f));
}

TEST(Mixer, PitchVariationStaysWithinItsRangeAndRepeatsFromLaunchToLaunch) {
    // Each call builds a new mixer, standing for a new launch, so equal lists mean the variation
    // starts from the same state each time.
    auto lengths = [] {
        Mixer mixer(RATE);
        SoundId hit = mixer.AddSound("hit", Flat(1000), {AudioBus::Effects, 1.0f, 1, 0.2f});
        std::vector<int> frames;
        for (int i = 0; i < 20; ++i) {
            VoiceId v = mixer.Play(hit);
            int n = 0;
            while (mixer.IsPlaying(v)) {
                mixer.Skip(1);
                ++n;
            }
            frames.push_back(n);
        }
        return frames;
    };
    std::vector<int> first = lengths();
    EXPECT_EQ(first, lengths());
    // Pitch within 0.8..1.2 plays the 1000 frames in 834..1250 frames, and they differ.
    for (int n : first) {
        // One frame of slack at either end allows for rounding at the last sample.
        EXPECT_GE(n, 833);
        EXPECT_LE(n, 1251);
    }
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 10u);
}

TEST(Mixer, ABusTurnedDownIsSilentStartsNoOneShotAndKeepsItsLoopForWhenItComesBack) {
    Mixer mixer(RATE);
    SoundId beep = mixer.AddSound("beep", Flat(1000), {});
    SoundId music = mixer.AddSound("music", Flat(1000), {AudioBus::Music, 1.0f, 1, 0.0f});
    mixer.SetBusVolume(AudioBus::Music, 0.0f);
    // A loop is accepted although its bus is already turned down to 0; the one-shot below is
    // refused in the same situation.
    VoiceId loop = mixer.Loop(music);
    Render(mixer, 100); // the glide down
    EXPECT_EQ(Render(mixer, 100), std::vector<float>(100, 0.0f));
    EXPECT_TRUE(mixer.IsPlaying(loop));

    mixer.SetBusVolume(AudioBus::Effects, 0.0f);
    // No block is rendered after the volume change, so the refusal follows the volume that was
    // set, not the level still gliding towards it.
    EXPECT_FALSE(mixer.Play(beep));
    EXPECT_EQ(mixer.Starts(beep), 0);

    mixer.SetBusVolume(AudioBus::Music, 1.0f);
    std::vector<float> back = Render(mixer, 100);
    // It glides back up over the block instead of jumping.
    EXPECT_LT(back.front(), 0.05f);
    EXPECT_NEAR(back.back(), 0.5f, 0.01f);
}

TEST(Mixer, ADuckLowersItsBusForItsTimeAndLetsItBackUpGradually) {
    Mixer mixer(RATE);
    SoundId music = mixer.AddSound("music", Flat(100), {AudioBus::Music, 1.0f, 1, 0.0f});
    mixer.Loop(music);
    mixer.Duck(AudioBus::Music, 0.2f, 1.0f);
    Render(mixer, 500);
    // A level of 0.5 ducked to 0.2 of itself gives 0.1.
    EXPECT_NEAR(Render(mixer, 10).back(), 0.1f, 0.01f);
    // 500 + 10 + 495 frames make 1005, just past the duck's 1000, so the next block catches the
    // bus on its way up.
    Render(mixer, 495);
    std::vector<float> rising = Render(mixer, 50);
    EXPECT_GT(rising.back(), rising.front());
    EXPECT_LT(rising.back(), 0.5f);
    Render(mixer, 200);
    EXPECT_NEAR(Render(mixer, 10).back(), 0.5f, 1e-4f);
}

TEST(Mixer, SoundsAreFoundByNameAndBadInputIsTamed) {
    Mixer mixer(RATE);
    // The volume, voice limit and pitch variation are all out of range and one sample is NaN, yet
    // the sound must register and play.
    SoundId a = mixer.AddSound("a", {0.1f, std::nanf(""), 0.1f}, {AudioBus::Effects, 99.0f, 0, -1.0f});
    EXPECT_EQ(mixer.AddSound("a", Flat(5), {}), a);
    EXPECT_EQ(mixer.FindSound("a"), a);
    EXPECT_EQ(mixer.FindSound("b"), 0);
    EXPECT_FALSE(mixer.Play(0));
    // Only one sound is registered at this point, so a + 1 names none.
    EXPECT_FALSE(mixer.Play(a + 1));
    EXPECT_FALSE(mixer.Play(mixer.AddSound("empty", {}, {})));
    EXPECT_TRUE(mixer.Play(a, std::nanf("")));
    std::vector<float> out = Render(mixer, 3);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return std::isfinite(v) && v < 1.0f; }));
}

} // namespace
} // namespace dh
