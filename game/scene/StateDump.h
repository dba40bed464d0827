#pragma once

#include "engine/storage/JsonFwd.h"

namespace dh {

// A snapshot of the running game for tests and debugging: every preference key (null
// when absent), the balance, the boat, every cell of the board, whether the merge
// phase is open, the screen (ScreenState), the island with its resources, units and
// enemies, and the phase of play (IslandDump). Reads the active scene's managers;
// what is missing reads null.
Json DumpState();

} // namespace dh
