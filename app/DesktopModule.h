#pragma once

#include "app/Options.h"

#include <string>

namespace dh {

// The desktop front end lives in a library of its own, opened only when a window is
// wanted: the headless runs, --help included, never load the window system.
inline constexpr const char* DESKTOP_MODULE_FILE = "libdeckhands_desktop.so";
inline constexpr const char* DESKTOP_MODULE_ENTRY = "DeckhandsRunDesktop";
using DesktopEntry = int (*)(const Options&);

// RunDesktop from the desktop library; where the library cannot be opened it says so in
// one line and lets the autoplay play, as where no window can be opened.
int RunDesktopModule(const Options& options);
// Where no window can be opened: says why in one line and lets the autoplay play, in a
// fresh data folder of its own unless one was named, so that a bot playing on its own
// never moves the player's progress on.
int RunAutoplayWithoutWindow(const Options& options, const std::string& whyNot);

} // namespace dh
