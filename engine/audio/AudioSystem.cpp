/*
 * Passes the mixer to the output once per step, unless the app or the scene's pause holds it; the
 * two flags are kept apart so that releasing one does not undo the other.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioOutput.h"

namespace dh {

AudioSystem::AudioSystem(Scene& s)
    : SceneSystem(s), output(std::make_unique<NullAudioOutput>()), mixer(output->SampleRate()) {}

void AudioSystem::Step(float dt) {
    if (!appHeld && !scenePaused)
        output->Pump(mixer, dt);
}

void AudioSystem::OnPause(bool paused) {
    scenePaused = paused;
    ApplyHold();
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> replacement) {
    if (!replacement)
        replacement = std::make_unique<NullAudioOutput>();
    output = std::move(replacement);
    mixer = Mixer(output->SampleRate());
    // The new output has not been told of a hold already in force.
    ApplyHold();
}

void AudioSystem::SetHeld(bool held) {
    appHeld = held;
    ApplyHold();
}

void AudioSystem::ApplyHold() {
    output->SetHeld(appHeld || scenePaused);
}

} // namespace dh
