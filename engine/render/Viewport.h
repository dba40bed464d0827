#pragma once

#include "engine/math/Vec2.h"

namespace dh {

// A rectangle of the framebuffer in pixels from its lower-left corner.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // The largest rectangle of `aspect` (width / height) centred in the framebuffer: a
    // portrait game on a wide window gets bars left and right, on a tall one above and below.
    static Viewport Letterbox(int framebufferWidth, int framebufferHeight, float aspect);
    // The whole framebuffer when its aspect lies from `tallest` to `widest` (width over
    // height, tallest <= widest), else the letterbox of the nearer of the two.
    static Viewport Fill(int framebufferWidth, int framebufferHeight, float tallest, float widest);

    // A framebuffer point in the viewport's own pixels (outside when in the bars).
    Vec2 ToLocal(Vec2 framebufferPoint) const {
        return {framebufferPoint.x - static_cast<float>(x), framebufferPoint.y - static_cast<float>(y)};
    }
    bool Contains(Vec2 framebufferPoint) const {
        Vec2 p = ToLocal(framebufferPoint);
        return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(width) && p.y < static_cast<float>(height);
    }
};

} // namespace dh
