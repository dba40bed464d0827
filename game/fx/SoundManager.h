#pragma once

#include "engine/audio/Mixer.h"
#include "game/core/SingletonMono.h"
#include "game/fx/GameSound.h"
#include "game/fx/ResurceSound.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// The one place where the game meets its sound: the game's classes tell it what
// happened, the way they ask the particle manager for an effect, and it plays the
// sound of that event through the scene's mixer. It also clicks every button, runs the
// music and keeps the player's sound and music switches ("Sound" and "Music" in the
// preferences: 1 on, 0 off, absent on).
class SoundManager : public SingletonMono<SoundManager> {
public:
    static constexpr std::string_view PREF_SOUND = "Sound";
    static constexpr std::string_view PREF_MUSIC = "Music";
    static constexpr float MERGE_SEMITONES_PER_LEVEL = 2.0f; // each merge level sounds this much higher
    static constexpr float FANFARE_DUCK_GAIN = 0.25f;        // the music's level under the fanfare

    std::string music;                       // the music loop's sound name; authored
    std::vector<ResurceSound> resurceSounds; // blows by resource kind; the first entry of a kind counts

    // Registers, finds its sounds and sets the buses from the stored switches.
    void OnCreate() override;
    // Every button clicks from now on; the music starts unless it already plays (a
    // reload keeps it going).
    void OnStart() override;

    // `level`: the new unit's level, for a merge; ignored by the others.
    void Play(GameSound sound, int level = 0);
    // A blow on a resource of kind `id`; nothing for a kind without a sound.
    void PlayResurceHit(std::string_view id);

    bool SoundOn() const;
    bool MusicOn() const;
    // Stored and flushed at once, so that a switch survives even a killed app.
    void SetSoundOn(bool on);
    void SetMusicOn(bool on);

private:
    Mixer& GetMixer();
    void ApplySwitches();

    std::array<SoundId, GAME_SOUND_COUNT> ids{};
    SoundId musicId = 0;
};

// For the game's classes: the sound of `sound`, when a sound manager is registered.
void PlayGameSound(GameSound sound, int level = 0);

} // namespace dh
