#pragma once

#include "engine/audio/AudioSystem.h"
#include "game/fx/SoundManager.h"

#include "game/ui/ScreenFixture.h"
#include "support/RecordingAudioOutput.h"

#include <memory>
#include <string_view>

namespace dh::test {

// The whole game heard through a recording output, which every launch hands to its new
// scene as the desktop hands it the sound device.
class GameSoundsFixture : public ScreenFixture {
protected:
    void BeforeLoad(Scene& s) override {
        s.System<AudioSystem>().SetOutput(std::make_unique<RecordingAudioOutput>(recording));
    }
    Mixer& Audio() const { return scene->System<AudioSystem>().GetMixer(); }
    int Starts(std::string_view sound) const { return Audio().Starts(Audio().FindSound(sound)); }
    int Playing(std::string_view sound) const { return Audio().PlayingVoices(Audio().FindSound(sound)); }
    // The recording from here on.
    size_t Mark() const { return recording->samples.size(); }

    std::shared_ptr<AudioRecording> recording = std::make_shared<AudioRecording>();
};

} // namespace dh::test
