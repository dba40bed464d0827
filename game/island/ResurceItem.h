#pragma once

#include <string>

namespace dh {

// One load of one resource kind: what a single harvesting blow puts into a backpack.
struct ResurceItem {
    std::string id; // resource kind id
    int count = 0;  // pieces, >= 0
};

} // namespace dh
