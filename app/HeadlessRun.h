#pragma once

#include "app/Options.h"

namespace dh {

// The preference file inside the data folder.
inline constexpr const char* PREFS_FILE = "prefs.json";

// One headless run of the game: the data folder and its preference file, the generator
// (seeded as asked, else from the clock), the real scene (or the capture scene) stepped options.frames times
// with the fixed step, the preferences flushed at exit and, when asked, the state
// dumped. Returns the process exit code: 0, or 1 when the dump could not be written.
int RunHeadless(const Options& options);

} // namespace dh
