#include "game/fx/HapticsManager.h"

#include "engine/haptics/HapticsSystem.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"

namespace dh {

void HapticsManager::Play(GameHaptic haptic) {
    if (!VibrationOn() || GetScene().Paused())
        return;
    const int milliseconds =
        haptic == GameHaptic::LevelComplete ? LEVEL_COMPLETE_MILLISECONDS : TICK_MILLISECONDS;
    GetScene().System<HapticsSystem>().Pulse(milliseconds);
}

bool HapticsManager::VibrationOn() const {
    // Only a stored 0 is the player's "off"; a damaged value must not silence the motor.
    return Prefs::GetInt(PREF_VIBRATION, 1) != 0;
}

void HapticsManager::SetVibrationOn(bool on) {
    Prefs::SetInt(PREF_VIBRATION, on ? 1 : 0);
    Prefs::Save();
}

void PlayGameHaptic(GameHaptic haptic) {
    if (HapticsManager* haptics = HapticsManager::Instance())
        haptics->Play(haptic);
}

} // namespace dh
