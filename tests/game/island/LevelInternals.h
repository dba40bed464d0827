#pragma once

#include "game/island/Level.h"

namespace dh {

// What tests run inside the island on purpose: the enemy top-up of a run's start.
struct LevelInternals {
    static void SpawnEnemy(Level& level) { level.SpawnEnemy(); }
};

} // namespace dh
