#pragma once

#include <cstddef>

namespace dh {

// The groups of sounds a player can turn down separately.
enum class AudioBus { Effects, Music };
inline constexpr size_t AUDIO_BUS_COUNT = 2;

} // namespace dh
