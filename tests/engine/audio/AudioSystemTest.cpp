/*
 * Checks how the audio system drives its output and its mixer from scene frames. A recording
 * output counts pumps and stores samples, so a test runs frames and then reads back what arrived.
 * The second test sets no output and watches the mixer's voices instead.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include "support/RecordingAudioOutput.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

TEST(AudioSystem, TheOutputIsHeldWhileTheSceneIsPausedOrTheAppHoldsItAndTakesNothingThen) {
    Scene scene;
    auto recording = std::make_shared<test::AudioRecording>();
    AudioSystem& audio = scene.System<AudioSystem>();
    audio.SetOutput(std::make_unique<test::RecordingAudioOutput>(recording));
    EXPECT_EQ(audio.GetMixer().SampleRate(), test::RecordingAudioOutput::SAMPLE_RATE);
    FixedStepRunner runner(scene, 0.05f);
    runner.RunFrames(2);
    EXPECT_EQ(recording->pumps, 2);
    EXPECT_EQ(recording->samples.size(), static_cast<size_t>(0.1f * test::RecordingAudioOutput::SAMPLE_RATE));

    struct Case {
        bool paused;
        bool appHeld;
    };
    for (Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        scene.SetPaused(c.paused);
        audio.SetHeld(c.appHeld);
        // Read after the hold is set, so the comparison below covers the three held frames alone.
        int before = recording->pumps;
        runner.RunFrames(3);
        EXPECT_TRUE(recording->held);
        EXPECT_EQ(recording->pumps, before);
        scene.SetPaused(false);
        audio.SetHeld(false);
        // No frame runs between the release and this check, so letting go must reach the output at
        // once.
        EXPECT_FALSE(recording->held);
        runner.RunFrames(1);
        EXPECT_EQ(recording->pumps, before + 1);
    }
}

TEST(AudioSystem, WithoutADeviceVoicesStillRunTheirCourse) {
    Scene scene;
    Mixer& mixer = scene.System<AudioSystem>().GetMixer();
    // A tenth of a second of sound: still playing after one 0.05 s frame, ended by the third at
    // 0.15 s.
    SoundId beep =
        mixer.AddSound("beep", std::vector<float>(static_cast<size_t>(mixer.SampleRate() / 10), 0.5f), {});
    VoiceId voice = mixer.Play(beep);
    FixedStepRunner runner(scene, 0.05f);
    runner.RunFrames(1);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    runner.RunFrames(2);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

} // namespace
} // namespace dh
