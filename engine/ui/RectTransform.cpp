/*
 * Computes widget rectangles in screen pixels: PlaceIn does the arithmetic within a given parent,
 * while ScreenRect asks the UiSystem.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

namespace dh {

namespace {

Vec2 Scale(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

} // namespace

Rect RectTransform::ScreenRect() const {
    return GetScene().System<UiSystem>().NodeRect(Node());
}

Rect RectTransform::PlaceIn(const Rect& parent, float scale) const {
    Vec2 boxMin = parent.min + Scale(parent.Size(), anchorMin);
    Vec2 boxMax = parent.min + Scale(parent.Size(), anchorMax);
    // The anchor box is already in pixels, so only sizeDelta and anchoredPosition are scaled.
    // Centre anchors, sizeDelta 100 and scale 2 give 200 pixels.
    Vec2 size = (boxMax - boxMin) + sizeDelta * scale;
    Vec2 pivotPoint = boxMin + Scale(boxMax - boxMin, pivot) + anchoredPosition * scale;
    Vec2 lowerLeft = pivotPoint - Scale(size, pivot);
    return Rect::FromMinSize(lowerLeft, size);
}

} // namespace dh
