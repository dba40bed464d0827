#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Text.h"

#include <string>

namespace dh {

// The pause button's window. While it is open game time stands still, and the sound
// with it, over a dimmed screen; from it the player resumes, switches the sound, the
// music and the vibration on or off, or restarts the level.
class PausePanel : public Component {
public:
    Ref<SceneNode> window;      // the dimmed window; hidden while the game runs
    Ref<Text> soundCaption;     // on the sound switch
    Ref<Text> musicCaption;     // on the music switch
    Ref<Text> vibrationCaption; // on the vibration switch
    std::string soundOn = "Sound: on";
    std::string soundOff = "Sound: off";
    std::string musicOn = "Music: on";
    std::string musicOff = "Music: off";
    std::string vibrationOn = "Vibration: on";
    std::string vibrationOff = "Vibration: off";

    void OnStart() override { ShowSwitches(); }

    void Open();
    void Resume();
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();
    // Loads the level again as the screen's restart does; the load ends the pause.
    void RestartLevel();

private:
    void ShowSwitches();
};

} // namespace dh
