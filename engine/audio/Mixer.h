#pragma once

#include "engine/audio/AudioBus.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// How one sound plays, validated where it enters the mixer.
struct SoundSettings {
    AudioBus bus = AudioBus::Effects;
    float volume = 1.0f;         // gain on the rendered samples, 0..2
    int maxVoices = 4;           // voices of this sound at once, 1..Mixer::MAX_VOICES
    float pitchVariation = 0.0f; // each play's pitch is scaled by up to 1 +- this, 0..0.5
};

// A sound the mixer holds; 0 is none.
using SoundId = int;

// One playing voice: its slot and the slot's generation, so that a handle to a voice
// that has ended (and whose slot plays something else now) reads as stopped. 0 is none.
struct VoiceId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
};

// Mixes the playing voices of rendered sounds into one mono stream: per-bus volume, a
// ducking gain per bus, pitch per play, a cap on the voices of each sound and soft
// clipping at the end. Rendering and starting voices never allocate; only AddSound does.
class Mixer {
public:
    static constexpr int MAX_VOICES = 32;
    // How fast a duck (and its end) moves the bus gain, seconds from full to none.
    static constexpr float DUCK_RAMP_SECONDS = 0.15f;

    explicit Mixer(int sampleRate);

    int SampleRate() const { return sampleRate; }

    // Takes the samples (mono, at SampleRate, full scale 1); returns the sound's id. A
    // name already held keeps its first samples and settings. Settings out of range
    // are clamped.
    SoundId AddSound(std::string name, std::vector<float> samples, SoundSettings settings);
    // 0 when no sound has that name.
    SoundId FindSound(std::string_view name) const;
    // How long the sound lasts at its own pitch; 0 for none.
    float SoundSeconds(SoundId id) const;

    // A one-shot at `pitch` times its speed (then varied by the sound's pitch
    // variation). When the sound already plays on all its voices the oldest starts
    // over; when every voice is busy the oldest one-shot gives way. None for an
    // unknown or empty sound, or on a bus turned all the way down.
    VoiceId Play(SoundId id, float pitch = 1.0f);
    // The sound over and over, from its start, at its own pitch, until stopped; it
    // starts on a silent bus too, so that it is there when the bus comes back up.
    VoiceId Loop(SoundId id);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    // Voices of the sound playing now.
    int PlayingVoices(SoundId id) const;
    // Voices of the sound started since it was added.
    int Starts(SoundId id) const;

    // 0..1; a change glides over the next rendered block.
    void SetBusVolume(AudioBus bus, float volume);
    float BusVolume(AudioBus bus) const { return buses[Index(bus)].volume; }
    // Where the bus ended the last rendered block: its volume under any duck.
    float BusGain(AudioBus bus) const { return buses[Index(bus)].gain; }
    // Lowers the bus to `gain` (0..1) for `seconds` of rendered time, then lets it back
    // up; a new duck replaces one under way.
    void Duck(AudioBus bus, float gain, float seconds);

    // Mixes the next frames into `out` (overwriting it).
    void Render(std::span<float> out);
    // Lets the next frames pass without mixing them: voices move on and end as if heard.
    void Skip(int frames);

private:
    struct Sound {
        std::string name;
        std::vector<float> samples;
        SoundSettings settings;
        int starts = 0;
    };
    struct Voice {
        int sound = -1; // index into sounds; -1: the slot is free
        double position = 0.0;
        double rate = 1.0;
        bool loop = false;
        uint64_t startOrder = 0;
        uint32_t generation = 0;
    };
    struct Bus {
        float volume = 1.0f;
        float gain = 1.0f;      // applied at the end of the last block
        float duckGain = 1.0f;  // where the duck holds the bus
        float duckLevel = 1.0f; // where the duck has got to
        float duckSeconds = 0.0f;
    };

    static size_t Index(AudioBus bus) { return static_cast<size_t>(bus); }
    const Sound* Find(SoundId id) const;
    Voice* FreeSlot();
    VoiceId Start(Voice& voice, int sound, double rate, bool loop);
    VoiceId IdOf(const Voice& voice) const;
    const Voice* Resolve(VoiceId id) const;
    // Moves the duck on by `seconds` and returns the bus's gain at the end of them.
    float AdvanceBus(Bus& bus, float seconds);
    float RandomPitchFactor(float variation);

    int sampleRate;
    std::vector<Sound> sounds;
    std::array<Voice, MAX_VOICES> voices{};
    std::array<Bus, AUDIO_BUS_COUNT> buses{};
    uint64_t nextStartOrder = 1;
    uint32_t randomState = 0x9e3779b9u; // the mixer's own: pitch never disturbs the game's draws
};

} // namespace dh
