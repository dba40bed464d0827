#pragma once

#include "engine/storage/JsonFwd.h"

namespace dh {

// The screen as a player sees it, for the state dump: every button by node name
// (visible, clickable, its price text or null), the windows by node name (visible),
// the money counter's text and the tutorial's next step (null when no tutorial is
// registered). Reads the active scene; what is missing reads null.
Json ScreenState();

} // namespace dh
