#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace dh {

// How a canvas maps its units onto screen pixels.
enum class CanvasScaling {
    // Laid out for the 1080 x 1920 portrait reference screen and scaled by
    // min(screenWidth / 1080, screenHeight / 1920), so the whole reference area
    // always fits on screen. On a screen of another shape the canvas is wider or
    // taller than the reference (in canvas units) and anchors spread to its edges.
    ScaleWithScreen,
    // One canvas unit is one screen pixel: anchored positions under a lower-left
    // anchor are screen pixels from the lower-left corner (panels placed at points
    // projected from the 3D scene).
    ConstantPixelSize,
};

// The root of a screen-space widget tree. Its node covers the whole screen; the
// widgets below it are drawn in hierarchy order (parent before children, siblings
// in order), later ones on top. A Canvas below another starts a fresh full-screen
// tree with its own scaling. Disabling the component hides everything below it.
// Top-level canvases are drawn by their sort order, lowest first, and in scene order
// among equals; the pointer meets them the other way round.
class Canvas : public Component {
public:
    static constexpr Vec2 REFERENCE_RESOLUTION{1080.0f, 1920.0f};

    CanvasScaling Scaling() const { return scaling; }
    void SetScaling(CanvasScaling s) { scaling = s; }
    // Only top-level canvases are sorted; one below another is drawn in its hierarchy place.
    int SortOrder() const { return sortOrder; }
    void SetSortOrder(int order) { sortOrder = order; }

    // Screen pixels per canvas unit, > 0.
    float ScaleFactor() const;
    // The canvas's extent in canvas units.
    Vec2 Size() const;
    Vec2 ScreenToCanvas(Vec2 screenPixels) const { return screenPixels / ScaleFactor(); }
    Vec2 CanvasToScreen(Vec2 canvasUnits) const { return canvasUnits * ScaleFactor(); }

    static float ScaleFor(CanvasScaling scaling, Vec2 screenPixels);

    // Makes sure the scene's widget service exists, so that clicks reach buttons.
    void OnCreate() override;

private:
    CanvasScaling scaling = CanvasScaling::ScaleWithScreen;
    int sortOrder = 0;
};

} // namespace dh
