/*
 * Times the mixer filling one frame of output, and the synth rendering the sound effects and the
 * music loop at one shared sample rate. Resources are loaded and parsed before the timed loops, so
 * only mixing or rendering is measured.
 */
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundAssets.h"
#include "engine/audio/Synth.h"
#include "engine/storage/Resources.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace dh {
namespace {

constexpr int RATE = 44100;

// One game frame's worth of mix (1/60 s) with every voice busy: the cost the frame pays.
void BM_MixerRenderAFrame(benchmark::State& state) {
    Mixer mixer(RATE);
    SoundId loop = mixer.AddSound("loop", std::vector<float>(RATE, 0.3f), {AudioBus::Music, 1.0f, 1, 0.0f});
    // Four seconds of samples outlast many frames, so few shots need restarting while the mix is
    // timed.
    SoundId shot = mixer.AddSound("shot", std::vector<float>(RATE * 4, 0.2f),
                                  {AudioBus::Effects, 1.0f, Mixer::MAX_VOICES, 0.1f});
    mixer.Loop(loop);
    int voices = static_cast<int>(state.range(0));
    // Counts from 1 because the loop already holds one voice: an argument of 4 adds 3 shots.
    for (int i = 1; i < voices; ++i)
        mixer.Play(shot, 1.0f + 0.01f * static_cast<float>(i));
    // 44100 / 60 gives 735 samples.
    std::vector<float> out(RATE / 60);
    for (auto _ : state) {
        mixer.Render(out);
        benchmark::DoNotOptimize(out.data());
        // Replaces shots that have ended, so the voice count holds for the next iteration. This
        // top-up sits inside the timed loop and its cost is counted.
        if (mixer.PlayingVoices(shot) < voices - 1)
            for (int i = mixer.PlayingVoices(shot); i < voices - 1; ++i)
                mixer.Play(shot);
    }
}
BENCHMARK(BM_MixerRenderAFrame)->Arg(4)->Arg(Mixer::MAX_VOICES);

// What start-up spends rendering every shipped sound effect.
void BM_RenderShippedSounds(benchmark::State& state) {
    std::vector<SoundAsset> sounds =
        ParseSoundAssets(LoadTextResource("sounds.json").value_or(""), "sounds.json");
    for (auto _ : state)
        for (const SoundAsset& sound : sounds)
            benchmark::DoNotOptimize(RenderSound(sound.synth, RATE).data());
}
BENCHMARK(BM_RenderShippedSounds)->Unit(benchmark::kMillisecond);

// What start-up spends rendering the music loop.
void BM_RenderShippedMusic(benchmark::State& state) {
    std::optional<MusicScore> score =
        ParseMusicScore(LoadTextResource("music.json").value_or(""), "music.json");
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderMusicLoop(*score, RATE).data());
}
BENCHMARK(BM_RenderShippedMusic)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace dh
