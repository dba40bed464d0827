#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"
#include "engine/scene/SceneSystem.h"

#include <memory>

namespace dh {

// The scene's sound: one mixer and the output it plays through. It lives as long as the
// scene object, through every load, so that rendered sounds and the music carry over
// from level to level. The output is silent (NullAudioOutput) until the app gives it a
// device; headless runs and tests never do, so they never touch one.
//
// The output is held while the scene is paused and while the app holds it (a hidden
// window), and plays again when neither holds it any more.
class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(Scene& s);

    FramePhase Phase() const override { return FramePhase::AfterUpdate; }
    void Step(float dt) override;
    void OnPause(bool paused) override;

    // Replaces the output, and with it the mixer (at the output's sample rate): give it
    // before the scene loads, since every sound added so far is dropped.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& Output() { return *output; }
    Mixer& GetMixer() { return mixer; }

    // The app's hold, apart from the scene's pause.
    void SetHeld(bool held);
    bool Held() const { return appHeld; }

private:
    void ApplyHold();

    std::unique_ptr<AudioOutput> output;
    Mixer mixer;
    bool appHeld = false;
    bool scenePaused = false;
};

} // namespace dh
