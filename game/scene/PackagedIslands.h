#pragma once

#include "game/scene/IslandTemplates.h"

namespace dh {

// The islands of the packaged assets (islands.json over resources.json), parsed once:
// the parse is most of a level's start-up, and the packaged files do not change while
// the app runs. A text found changed since (a test pointing the resources elsewhere) is
// parsed again.
const IslandTemplates& PackagedIslands();

} // namespace dh
