#pragma once

#include "game/island/Resurce.h"

#include <vector>

namespace dh {

// What tests read inside a resource on purpose: its ring and its groups of pieces.
struct ResurceInternals {
    static const std::vector<Vec3>& Points(const Resurce& r) { return r.points; }
    static const std::vector<std::vector<Ref<SceneNode>>>& Groups(const Resurce& r) {
        return r.groupsPartOfRes;
    }
};

} // namespace dh
