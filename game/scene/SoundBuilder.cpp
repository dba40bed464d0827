/*
 * Fills the scene's mixer with rendered sounds, then creates the node with the sound manager.
 * Effects and music come from separate files, so one can be missing while the other still plays.
 * The manager is created even when nothing was rendered.
 */
#include "game/scene/SoundBuilder.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundAssets.h"
#include "engine/audio/Synth.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Resources.h"
#include "game/fx/SoundManager.h"

#include <string>

namespace dh {

namespace {

constexpr std::string_view TAG = "audio";
constexpr const char* SOUNDS_FILE = "sounds.json";
constexpr const char* MUSIC_FILE = "music.json";

// The name is looked up before RenderSound runs, so a sound the mixer already has costs no
// rendering. If the file lists a name twice, the first entry wins.
void AddEffects(Mixer& mixer) {
    std::optional<std::string> text = LoadTextResource(SOUNDS_FILE);
    if (!text) {
        LogTagged(TAG, std::string(SOUNDS_FILE) + ": missing; the game has no sound effects");
        return;
    }
    for (SoundAsset& sound : ParseSoundAssets(*text, SOUNDS_FILE))
        if (!mixer.FindSound(sound.name))
            mixer.AddSound(sound.name, RenderSound(sound.synth, mixer.SampleRate()), sound.settings);
}

// A score that doesn't parse adds nothing, so the next load finds no music in the mixer and tries
// again.
void AddMusic(Mixer& mixer) {
    std::optional<std::string> text = LoadTextResource(MUSIC_FILE);
    if (!text) {
        LogTagged(TAG, std::string(MUSIC_FILE) + ": missing; the game has no music");
        return;
    }
    if (std::optional<MusicScore> score = ParseMusicScore(*text, MUSIC_FILE))
        mixer.AddSound(std::string(MUSIC_SOUND), RenderMusicLoop(*score, mixer.SampleRate()),
                       {AudioBus::Music, 1.0f, 1, 0.0f});
}

} // namespace

void BuildSounds(Scene& scene) {
    AudioSystem& audio = scene.System<AudioSystem>();
    Mixer& mixer = audio.GetMixer();
    // Headless runs hear nothing: they start up without rendering a sound. Sounds come
    // from the packaged files, which never change while the app runs: what the first
    // load rendered serves every later one.
    if (!audio.Output().Silent()) {
        AddEffects(mixer);
        // Checked out here because the name is fixed, which saves reading the file again; the
        // effects' names are known only after parsing theirs.
        if (!mixer.FindSound(MUSIC_SOUND))
            AddMusic(mixer);
    }
    SoundManager& sounds = scene.CreateNode("SoundManager").AddComponent<SoundManager>();
    sounds.music = std::string(MUSIC_SOUND);
    sounds.resurceSounds = {{"wood", GameSound::TreeChop}, {"stone", GameSound::RockHit}};
}

} // namespace dh
