#pragma once

#include "app/Options.h"

namespace dh {

// The desktop front end lives in a library of its own, opened only when a window is
// wanted: the headless runs, --help included, never load the window system.
inline constexpr const char* DESKTOP_MODULE_FILE = "libdeckhands_desktop.so";
inline constexpr const char* DESKTOP_MODULE_ENTRY = "DeckhandsRunDesktop";
using DesktopEntry = int (*)(const Options&);

// RunDesktop from the desktop library; where the library cannot be opened it says so in
// one line and lets the autoplay play, as where no window can be opened.
int RunDesktopModule(const Options& options);

} // namespace dh
