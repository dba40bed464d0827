#pragma once

#include "engine/audio/Mixer.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/SynthSound.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// One sound effect as a data file describes it: how it is rendered and how it plays.
struct SoundAsset {
    std::string name;
    SynthSound synth;
    SoundSettings settings;
};

// The sound effects of a JSON text {"sounds": [{"name", "bus", "volume", "maxVoices",
// "pitchVariation", "gain", "layers": [{"wave", "start", "frequency", "slideTo", "duty",
// "attack", "decay", "sustain", "length", "release", "gain", "seed", "filter": {"kind",
// "cutoff", "cutoffEnd", "resonance"}}]}]}. Absent fields keep their defaults. An
// entry with a field of the wrong type or out of its range, or a repeated name, is
// left out with one log line; the others load.
std::vector<SoundAsset> ParseSoundAssets(std::string_view text, std::string_view what);

// A music loop of a JSON text {"tempo", "gain", "voices": [{"tone": {layer fields},
// "notes": "C3:2 G3:1 R:1 ..."}]}: each note a name (see NoteFrequency) or R for a rest,
// and after the colon its beats. None, logged, when anything in it is wrong.
std::optional<MusicScore> ParseMusicScore(std::string_view text, std::string_view what);

} // namespace dh
