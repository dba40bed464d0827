#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace dh {

// A widget that draws something (Image, Text). It is drawn when its node is active
// in the hierarchy, the component is enabled and a Canvas above it is enabled.
//
// It catches the pointer (hit tests, IsPointerOverUi, button presses) when it is also
// a raycast target and its drawn opacity is above zero: what the player cannot see
// never swallows a press.
class Graphic : public Component {
public:
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    // The colour's opacity, for fades: 0 to 1.
    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool on) { raycastTarget = on; }

    // Multiplier a Button puts on its target graphic for its state; white otherwise.
    Color Tint() const { return tint; }
    void SetTint(Color t) { tint = t; }

    // Screen pixels from the lower-left corner.
    Rect ScreenRect() const;

protected:
    explicit Graphic(bool raycastByDefault) : raycastTarget(raycastByDefault) {}

private:
    Color color;
    Color tint;
    bool raycastTarget;
};

} // namespace dh
