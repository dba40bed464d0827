#pragma once

#include "game/fx/GameSound.h"

#include <string>

namespace dh {

// The sound of a blow on a resource of one kind.
struct ResurceSound {
    std::string id;  // resource kind id
    GameSound sound; // what the blow sounds like
};

} // namespace dh
