#pragma once

#include "engine/math/Vec2.h"

namespace dh {

// An axis-aligned rectangle from its lower-left corner `min` to its upper-right `max`.
struct Rect {
    Vec2 min;
    Vec2 max;

    constexpr Rect() = default;
    constexpr Rect(Vec2 min_, Vec2 max_) : min(min_), max(max_) {}
    static constexpr Rect FromMinSize(Vec2 lowerLeft, Vec2 size) { return {lowerLeft, lowerLeft + size}; }

    constexpr Vec2 Size() const { return max - min; }
    constexpr float Width() const { return max.x - min.x; }
    constexpr float Height() const { return max.y - min.y; }
    constexpr Vec2 Center() const { return (min + max) * 0.5f; }
    // Edges included: a point on the border is inside.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace dh
