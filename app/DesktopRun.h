#pragma once

#include "app/Options.h"

namespace dh {

// Plays the game in a desktop window until the player quits, then dumps the state if
// asked. Where no window can be opened it says so in one line and lets the autoplay play
// instead, with its progress lines.
int RunDesktop(const Options& options);

} // namespace dh
