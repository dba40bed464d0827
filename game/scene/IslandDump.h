#pragma once

#include "engine/storage/JsonFwd.h"

namespace dh {

// The island's part of the state dump: which island it is (hand-made index, or random
// template with its model and rotation), every resource (name, kind, remaining count,
// dead, workers sent), every unit of the run and every enemy (kind, level, side, state,
// done, health, position). Null without an island.
Json IslandState();
// "merge", "run", "complete" or "lost"; null without an island.
Json PlayPhase();

} // namespace dh
