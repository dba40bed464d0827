#pragma once

#include "engine/audio/SynthSound.h"

#include <span>
#include <vector>

namespace dh {

// Our own small synthesiser: everything the game plays is rendered from parameters, so
// no recorded files ship. Rendering is deterministic: the same parameters and sample
// rate give the same samples on every run.

// Seconds from a layer's start to its last sample: its start, length and release.
float LayerEnd(const SynthLayer& layer);

// Adds the layer, `gain` times as loud, into `out` from frame `offset` on; frames
// beyond the end of `out` wrap to its start when `wrap` is set (a seamless loop), else
// they are dropped. The parameters are taken as given: validate them first.
void MixLayer(const SynthLayer& layer, float gain, int sampleRate, std::span<float> out, long offset,
              bool wrap);

// The whole sound, mono at `sampleRate`, every sample within full scale.
std::vector<float> RenderSound(const SynthSound& sound, int sampleRate);

} // namespace dh
