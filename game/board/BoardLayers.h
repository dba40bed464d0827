#pragma once

#include "engine/physics/Physics.h"

namespace dh {

// Node layers of the merge board. The unit templates put their picking colliders on
// UNIT_LAYER and the boat templates their cells on GRID_LAYER; the board's authored
// masks are built from the same numbers so that the three always agree.
inline constexpr int UNIT_LAYER = 8;
inline constexpr int GRID_LAYER = 9;
inline constexpr LayerMask UNIT_MASK = LayerBit(UNIT_LAYER);
inline constexpr LayerMask UNIT_AND_GRID_MASK = LayerBit(UNIT_LAYER) | LayerBit(GRID_LAYER);

} // namespace dh
