/*
 * Turns game events into mixer calls. Creation resolves the sound names to ids and sets the bus
 * volumes; start then hooks the buttons and begins the music, so a Play before creation would find
 * only empty ids. The switches live in the preferences alone and reach the mixer as bus volumes,
 * which is why Play never consults them.
 */
#include "game/fx/SoundManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

namespace dh {

namespace {

bool Switch(std::string_view key) {
    return Prefs::GetInt(key, 1) != 0;
}

void Store(std::string_view key, bool on) {
    Prefs::SetInt(key, on ? 1 : 0);
    Prefs::Save();
}

} // namespace

Mixer& SoundManager::GetMixer() {
    return GetScene().System<AudioSystem>().GetMixer();
}

void SoundManager::OnCreate() {
    SingletonMono<SoundManager>::OnCreate();
    Mixer& mixer = GetMixer();
    // Slot i holds the id of the enum value i, which lets Play index the array by the sound
    // itself.
    for (size_t i = 0; i < GAME_SOUND_COUNT; ++i)
        ids[i] = mixer.FindSound(SoundNameOf(static_cast<GameSound>(i)));
    musicId = mixer.FindSound(music);
    ApplySwitches();
}

void SoundManager::OnStart() {
    for (Button* button : GetScene().FindComponents<Button>(true))
        button->OnClick().Add([self = Ref<SoundManager>(this)] {
            // The handler stays with the button, so it checks that the manager still exists.
            if (self)
                self->Play(GameSound::ButtonPress);
        });
    Mixer& mixer = GetMixer();
    if (musicId && mixer.PlayingVoices(musicId) == 0)
        mixer.Loop(musicId);
}

void SoundManager::Play(GameSound sound, int level) {
    // Nothing starts under a pause: it would sit in the held output and sound on resume.
    if (GetScene().Paused())
        return;
    Mixer& mixer = GetMixer();
    SoundId id = ids[static_cast<size_t>(sound)];
    float pitch = 1.0f;
    // Twelve semitones double the pitch: level 1 plays at 1.0, level 4 at 2^(6/12), about 1.41.
    // Levels below 1 count as 1.
    if (sound == GameSound::Merge)
        pitch = std::exp2(MERGE_SEMITONES_PER_LEVEL * static_cast<float>(std::max(level - 1, 0)) / 12.0f);
    // The music is lowered for the fanfare's own length, and only if the fanfare was played.
    if (mixer.Play(id, pitch) && sound == GameSound::LevelComplete)
        mixer.Duck(AudioBus::Music, FANFARE_DUCK_GAIN, mixer.SoundSeconds(id));
}

void SoundManager::PlayResurceHit(std::string_view id) {
    for (const ResurceSound& entry : resurceSounds)
        if (entry.id == id) {
            Play(entry.sound);
            return;
        }
}

bool SoundManager::SoundOn() const {
    return Switch(PREF_SOUND);
}

bool SoundManager::MusicOn() const {
    return Switch(PREF_MUSIC);
}

void SoundManager::SetSoundOn(bool on) {
    Store(PREF_SOUND, on);
    ApplySwitches();
}

void SoundManager::SetMusicOn(bool on) {
    Store(PREF_MUSIC, on);
    ApplySwitches();
}

void SoundManager::ApplySwitches() {
    Mixer& mixer = GetMixer();
    mixer.SetBusVolume(AudioBus::Effects, SoundOn() ? 1.0f : 0.0f);
    mixer.SetBusVolume(AudioBus::Music, MusicOn() ? 1.0f : 0.0f);
}

void PlayGameSound(GameSound sound, int level) {
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->Play(sound, level);
}

} // namespace dh
