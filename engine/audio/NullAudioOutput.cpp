/*
 * Turns elapsed seconds into whole frames to skip, carrying the fraction over to the next call.
 */
#include "engine/audio/NullAudioOutput.h"

#include "engine/audio/Mixer.h"

#include <cmath>

namespace dh {

void NullAudioOutput::Pump(Mixer& mixer, float seconds) {
    owed += static_cast<double>(seconds) * SAMPLE_RATE;
    double whole = std::floor(owed);
    owed -= whole;
    mixer.Skip(static_cast<int>(whole));
}

} // namespace dh
