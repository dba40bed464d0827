#pragma once

#include "engine/math/Vec3.h"

#include <vector>

namespace dh {

// Points an authoring tool shows and moves as handles. Nothing at run time uses it.
class IHandlesTool {
public:
    virtual ~IHandlesTool() = default;

    virtual const std::vector<Vec3>& HandlesPoints() const = 0;
    virtual void SetHandlesPoints(std::vector<Vec3> points) = 0;
};

} // namespace dh
