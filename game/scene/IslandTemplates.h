#pragma once

#include "engine/scene/Template.h"

#include <vector>

namespace dh {

// The island templates of the level manager's lists. The hand-made islands are plain
// stand-ins until their authored data exists: a ground and the Level that referees.
std::vector<Template> HandMadeIslandTemplates();
// The random island: an island model, the pier and the merge floor.
std::vector<Template> RandomIslandTemplates();

} // namespace dh
