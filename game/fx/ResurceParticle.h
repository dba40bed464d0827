#pragma once

#include "engine/scene/Template.h"

#include <string>

namespace dh {

// The hit effect of one resource kind.
struct ResurceParticle {
    std::string id;          // resource kind id
    Template particlePrefab; // the one-shot effect
};

} // namespace dh
