/*
 * Works out a canvas's scale and size from the UiSystem's screen size at each call, so no cached
 * value can go stale.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace dh {

float Canvas::ScaleFor(CanvasScaling scaling, Vec2 screen) {
    if (scaling == CanvasScaling::ConstantPixelSize)
        return 1.0f;
    // A 1080 x 2400 screen gives min(1, 1.25) = 1.
    return std::min(screen.x / REFERENCE_RESOLUTION.x, screen.y / REFERENCE_RESOLUTION.y);
}

float Canvas::ScaleFactor() const {
    return ScaleFor(scaling, GetScene().System<UiSystem>().ScreenSize());
}

Vec2 Canvas::Size() const {
    return GetScene().System<UiSystem>().ScreenSize() / ScaleFactor();
}

void Canvas::OnCreate() {
    GetScene().System<UiSystem>();
}

} // namespace dh
