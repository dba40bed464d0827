#pragma once

#include "game/board/MergeData.h"

namespace dh {

// Gives the catalogue one unit template per kind and level it lists: a node carrying the
// Unit of that kind and a picking collider on the units' layer, with a model node for
// the renderer to dress.
void AddUnitTemplates(MergeData& mergeData);

} // namespace dh
