/*
 * Mixes one-shots and loops from a fixed set of voices into one channel. A SoundId is the sound's
 * index plus 1, so 0 means no sound, and a voice whose sound is -1 is free. Play and Loop pick a
 * slot and hand it to Start; Render then advances the voices while mixing them, and Skip advances
 * them without producing samples. Both also move each bus's volume and duck forward, so one of the
 * two should run for any stretch of time, not both.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/SoftClip.h"

#include <algorithm>
#include <cmath>

namespace dh {

namespace {

// A voice id holds the slot plus 1 in its low 8 bits and the slot's generation in the upper 24:
// slot 2 in generation 5 gives 5 * 256 + 3 = 1283. MAX_VOICES must therefore stay at 255 or below.
constexpr uint32_t SLOT_BITS = 8;
constexpr uint32_t SLOT_MASK = (1u << SLOT_BITS) - 1u;
constexpr uint32_t GENERATION_LIMIT = 1u << (32 - SLOT_BITS);
constexpr float MAX_SOUND_VOLUME = 2.0f;
constexpr float MAX_PITCH_VARIATION = 0.5f;
constexpr float MIN_PITCH = 0.05f;
constexpr float MAX_PITCH = 8.0f;

// Infinities take the fallback as well, instead of being clamped to the nearer limit.
float Clamped(float value, float low, float high, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// The sample at a fractional position, read between its two neighbours. A loop reads
// across its end into its start; a one-shot fades into silence after its last sample.
float SampleAt(const std::vector<float>& samples, double position, bool loop) {
    // The position must lie from 0 up to, but not including, n. Play and Loop refuse empty sounds,
    // and Render wraps or frees a voice as soon as it reaches the end.
    size_t n = samples.size();
    size_t i = static_cast<size_t>(position);
    float frac = static_cast<float>(position - static_cast<double>(i));
    float a = samples[i];
    float b = i + 1 < n ? samples[i + 1] : (loop ? samples[0] : 0.0f);
    return a + (b - a) * frac;
}

} // namespace

Mixer::Mixer(int rate) : sampleRate(rate > 0 ? rate : 1) {}

// A name that is already known returns its existing id, and the new samples and settings are
// dropped.
SoundId Mixer::AddSound(std::string name, std::vector<float> samples, SoundSettings settings) {
    if (SoundId existing = FindSound(name))
        return existing;
    settings.volume = Clamped(settings.volume, 0.0f, MAX_SOUND_VOLUME, 1.0f);
    settings.maxVoices = std::clamp(settings.maxVoices, 1, MAX_VOICES);
    settings.pitchVariation = Clamped(settings.pitchVariation, 0.0f, MAX_PITCH_VARIATION, 0.0f);
    for (float& s : samples)
        if (!std::isfinite(s))
            s = 0.0f;
    sounds.push_back(Sound{std::move(name), std::move(samples), settings, 0});
    return static_cast<SoundId>(sounds.size());
}

SoundId Mixer::FindSound(std::string_view name) const {
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].name == name)
            return static_cast<SoundId>(i + 1);
    return 0;
}

float Mixer::SoundSeconds(SoundId id) const {
    const Sound* sound = Find(id);
    return sound ? static_cast<float>(sound->samples.size()) / static_cast<float>(sampleRate) : 0.0f;
}

// The pointer is into the sounds vector, so it holds only until the next AddSound.
const Mixer::Sound* Mixer::Find(SoundId id) const {
    if (id <= 0 || id > static_cast<SoundId>(sounds.size()))
        return nullptr;
    return &sounds[static_cast<size_t>(id - 1)];
}

// The state must never be 0, since xorshift would then stay at 0.
float Mixer::RandomPitchFactor(float variation) {
    if (variation <= 0.0f)
        return 1.0f;
    // xorshift32: cheap, and the same run of pitches on every launch.
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    // The top 24 bits fit a float exactly and give 0 up to just below 1. With a variation of 0.1,
    // a unit of 0.75 yields a factor of 1.05.
    float unit = static_cast<float>(randomState >> 8) / static_cast<float>(1u << 24);
    return 1.0f + variation * (2.0f * unit - 1.0f);
}

// Prefers a free voice, then takes over the oldest one-shot. Loops are never taken over, so the
// result is null when loops fill every slot.
Mixer::Voice* Mixer::FreeSlot() {
    Voice* oldest = nullptr;
    for (Voice& v : voices) {
        if (v.sound < 0)
            return &v;
        if (!v.loop && (!oldest || v.startOrder < oldest->startOrder))
            oldest = &v;
    }
    return oldest;
}

VoiceId Mixer::Start(Voice& voice, int sound, double rate, bool loop) {
    voice.sound = sound;
    voice.position = 0.0;
    voice.rate = rate;
    voice.loop = loop;
    voice.startOrder = nextStartOrder++;
    // A new generation makes ids of the slot's earlier voices stop resolving. The wrap keeps it
    // within the 24 bits the id has for it.
    voice.generation = (voice.generation + 1) % GENERATION_LIMIT;
    ++sounds[static_cast<size_t>(sound)].starts;
    return IdOf(voice);
}

VoiceId Mixer::IdOf(const Voice& voice) const {
    auto slot = static_cast<uint32_t>(&voice - voices.data());
    return VoiceId{(voice.generation << SLOT_BITS) | (slot + 1u)};
}

const Mixer::Voice* Mixer::Resolve(VoiceId id) const {
    uint32_t slot = (id.value & SLOT_MASK);
    if (slot == 0 || slot > static_cast<uint32_t>(MAX_VOICES))
        return nullptr;
    const Voice& v = voices[slot - 1];
    return v.sound >= 0 && IdOf(v).value == id.value ? &v : nullptr;
}

// A one-shot on a muted bus is not started at all, so raising the volume later does not reveal it;
// Loop does start there and becomes audible then.
VoiceId Mixer::Play(SoundId id, float pitch) {
    const Sound* sound = Find(id);
    if (!sound || sound->samples.empty() || buses[Index(sound->settings.bus)].volume <= 0.0f)
        return {};
    int index = id - 1;
    Voice* slot = nullptr;
    int playing = 0;
    for (Voice& v : voices)
        if (v.sound == index && !v.loop) {
            ++playing;
            if (!slot || v.startOrder < slot->startOrder)
                slot = &v;
        }
    // At its limit a sound restarts its own oldest one-shot: with maxVoices 2 and start orders 5
    // and 9, the voice with 5 is reused. Below the limit, that candidate is discarded for a slot
    // from FreeSlot.
    if (playing < sound->settings.maxVoices)
        slot = FreeSlot();
    if (!slot)
        return {};
    // The limits apply before the random factor, so the final rate can reach 8 * 1.5 = 12, but it
    // stays above 0 and positions only move forward.
    float rate =
        Clamped(pitch, MIN_PITCH, MAX_PITCH, 1.0f) * RandomPitchFactor(sound->settings.pitchVariation);
    return Start(*slot, index, rate, false);
}

VoiceId Mixer::Loop(SoundId id) {
    const Sound* sound = Find(id);
    if (!sound || sound->samples.empty())
        return {};
    Voice* slot = FreeSlot();
    return slot ? Start(*slot, id - 1, 1.0, true) : VoiceId{};
}

void Mixer::Stop(VoiceId voice) {
    if (const Voice* v = Resolve(voice))
        voices[static_cast<size_t>(v - voices.data())].sound = -1;
}

bool Mixer::IsPlaying(VoiceId voice) const {
    return Resolve(voice) != nullptr;
}

// Counts loops too, unlike the limit in Play. The test for sound >= 0 keeps id 0 from matching
// free voices.
int Mixer::PlayingVoices(SoundId id) const {
    return static_cast<int>(std::count_if(voices.begin(), voices.end(),
                                          [&](const Voice& v) { return v.sound >= 0 && v.sound == id - 1; }));
}

int Mixer::Starts(SoundId id) const {
    const Sound* sound = Find(id);
    return sound ? sound->starts : 0;
}

void Mixer::SetBusVolume(AudioBus bus, float volume) {
    buses[Index(bus)].volume = Clamped(volume, 0.0f, 1.0f, 1.0f);
}

// A new duck replaces the gain and the remaining time of the one before; 0 seconds lets the level
// climb back.
void Mixer::Duck(AudioBus bus, float gain, float seconds) {
    Bus& b = buses[Index(bus)];
    b.duckGain = Clamped(gain, 0.0f, 1.0f, 1.0f);
    b.duckSeconds = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

float Mixer::AdvanceBus(Bus& bus, float seconds) {
    // Chosen before the countdown, so a duck that runs out within this block still counts for all
    // of it. A block lasting half of DUCK_RAMP_SECONDS moves the level by at most 0.5, and never
    // past the target.
    float target = bus.duckSeconds > 0.0f ? bus.duckGain : 1.0f;
    float step = seconds / DUCK_RAMP_SECONDS;
    if (bus.duckLevel < target)
        bus.duckLevel = std::min(target, bus.duckLevel + step);
    else
        bus.duckLevel = std::max(target, bus.duckLevel - step);
    bus.duckSeconds = std::max(0.0f, bus.duckSeconds - seconds);
    return bus.volume * bus.duckLevel;
}

void Mixer::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (out.empty())
        return;
    float seconds = static_cast<float>(out.size()) / static_cast<float>(sampleRate);
    std::array<float, AUDIO_BUS_COUNT> from{}, to{};
    // Each bus advances once per block, before the voices, so that all its voices share one glide.
    // Starting from the gain the last block ended on joins the blocks without a step.
    for (size_t b = 0; b < AUDIO_BUS_COUNT; ++b) {
        from[b] = buses[b].gain;
        to[b] = AdvanceBus(buses[b], seconds);
        buses[b].gain = to[b];
    }
    // The gains glide across the block, so that a toggle or a duck never clicks.
    float perFrame = 1.0f / static_cast<float>(out.size());
    for (Voice& v : voices) {
        if (v.sound < 0)
            continue;
        const Sound& sound = sounds[static_cast<size_t>(v.sound)];
        size_t b = Index(sound.settings.bus);
        double length = static_cast<double>(sound.samples.size());
        for (size_t i = 0; i < out.size(); ++i) {
            // From 1 to 0.5 over 4 frames the gains are 1, 0.875, 0.75 and 0.625; the next block
            // starts at 0.5.
            float gain = from[b] + (to[b] - from[b]) * (static_cast<float>(i) * perFrame);
            out[i] += SampleAt(sound.samples, v.position, v.loop) * sound.settings.volume * gain;
            v.position += v.rate;
            if (v.position >= length) {
                if (!v.loop) {
                    v.sound = -1;
                    break;
                }
                v.position = std::fmod(v.position, length);
            }
        }
    }
    // Applied to the finished sum, since several voices can add up beyond what each reaches alone.
    for (float& s : out)
        s = SoftClip(s);
}

// Lets one-shots end and ducks run out as if the frames had been rendered.
void Mixer::Skip(int frames) {
    if (frames <= 0)
        return;
    for (size_t b = 0; b < AUDIO_BUS_COUNT; ++b)
        buses[b].gain = AdvanceBus(buses[b], static_cast<float>(frames) / static_cast<float>(sampleRate));
    for (Voice& v : voices) {
        if (v.sound < 0)
            continue;
        double length = static_cast<double>(sounds[static_cast<size_t>(v.sound)].samples.size());
        v.position += v.rate * frames;
        if (v.position < length)
            continue;
        // A skip can cover several passes: position 10 plus 250 frames in a loop of 100 samples
        // gives 260, which wraps to 60.
        if (v.loop)
            v.position = std::fmod(v.position, length);
        else
            v.sound = -1;
    }
}

} // namespace dh
