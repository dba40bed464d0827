#pragma once

#include "game/core/SingletonMono.h"
#include "game/fx/GameHaptic.h"

#include <string_view>

namespace dh {

// The game's vibration: the game's classes say what happened, as they do for a sound,
// and it pulses the device's motor for that event unless the player switched vibration
// off ("Vibration" in the preferences: 0 off; 1, absent or any other value on).
class HapticsManager : public SingletonMono<HapticsManager> {
public:
    static constexpr std::string_view PREF_VIBRATION = "Vibration";
    static constexpr int TICK_MILLISECONDS = 15;           // a purchase or a merge: felt, not heard
    static constexpr int LEVEL_COMPLETE_MILLISECONDS = 80; // clearly more than a tick

    // Nothing under a pause: only the pause window's buttons answer then.
    void Play(GameHaptic haptic);

    bool VibrationOn() const;
    // Stored and flushed at once, so that the switch survives even a killed app.
    void SetVibrationOn(bool on);
};

// For the game's classes: the pulse of `haptic`, when a haptics manager is registered.
void PlayGameHaptic(GameHaptic haptic);

} // namespace dh
