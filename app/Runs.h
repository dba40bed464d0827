#pragma once

#include "app/Options.h"

#include <filesystem>

namespace dh {

class Scene;

// The three ways the program runs, and what they share.

// Points the data folder and the preference store where the options say.
void OpenSaves(const Options& options);
// Builds the game into `scene` and loads it.
void StartGame(Scene& scene);
// The active scene's state as JSON (see DumpState); false, said on stderr, when it
// cannot be written.
bool WriteStateDump(const std::filesystem::path& file);
// Steps the game `options.frames` times with a fixed step, then flushes.
int RunHeadless(const Options& options);
// RunHeadless, then the next frame drawn offscreen into `options.screenshot`.
int RunScreenshot(const Options& options);
// Plays the game in a desktop window until the player quits, then dumps the state if
// asked. Where no window can be opened it says so in one line and runs headless instead.
int RunDesktop(const Options& options);

} // namespace dh
