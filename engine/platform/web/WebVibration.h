#pragma once

#include "engine/haptics/HapticsSystem.h"

namespace dh {

// The browser's vibration (navigator.vibrate) as a motor. A browser without one, a page
// the player has not touched yet, or a phone set to silent simply does not vibrate.
HapticsSystem::Motor WebVibrationMotor();

} // namespace dh
