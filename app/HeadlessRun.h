#pragma once

#include "app/Options.h"

#include <filesystem>

namespace dh {

class Scene;

// The preference file inside the data folder.
inline constexpr const char* PREFS_FILE = "prefs.json";

// What every run does first: the generator (seeded as asked, else from the clock), the
// data folder and its preference file.
void PrepareRun(const Options& options);
// Builds the real game (or, with --capture, the scene for recording video) into `scene`
// and loads it.
void StartGame(Scene& scene, const Options& options);
// The active scene's state as JSON (see DumpState); false, said on stderr, when the
// file cannot be written. Call it while the scene still stands: it reads the managers.
bool WriteStateDump(const std::filesystem::path& file);

// One headless run of the game: PrepareRun, the real scene stepped options.frames times
// with the fixed step, the preferences flushed at exit and, when asked, the state
// dumped. Returns the process exit code: 0, or 1 when the dump could not be written.
int RunHeadless(const Options& options);

} // namespace dh
