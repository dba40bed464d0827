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

// Steps the scene `frames` times with the fixed step, fewer once a stop signal arrives.
void RunFramesUnlessStopped(Scene& scene, int frames);
// The exit code of a run that would end with `status`: 128 + the signal once a stop
// signal ended it early (the shell's way of telling so).
int StoppedStatus(int status);

// One headless run of the game: PrepareRun, the real scene stepped options.frames times
// with the fixed step (fewer after Ctrl-C or SIGTERM), the preferences flushed at exit
// and, when asked, the state dumped. Returns the process exit code: 0, 1 when the dump
// could not be written, 128 + the signal when one stopped it.
int RunHeadless(const Options& options);

} // namespace dh
