/*
 * Passes the duration in milliseconds on to emscripten_vibrate, result ignored.
 */
#include "engine/platform/web/WebVibration.h"

#include <emscripten/html5.h>

namespace dh {

HapticsSystem::Motor WebVibrationMotor() {
    return [](int milliseconds) { emscripten_vibrate(milliseconds); };
}

} // namespace dh
