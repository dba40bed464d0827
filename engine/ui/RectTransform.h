#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace dh {

// The placement of a widget within its parent's rectangle, in canvas units (see
// Canvas). Anchors are fractions of the parent's rectangle (0,0 lower-left, 1,1
// upper-right); the pivot is a fraction of this rectangle.
//
//   anchor box  = the parent's rectangle between anchorMin and anchorMax
//   size        = anchor box size + sizeDelta            (just sizeDelta for one anchor point)
//   pivot point = anchor box point at `pivot` + anchoredPosition
//   rectangle   = placed so that its own `pivot` point lies on the pivot point
//
// A node without a RectTransform takes its parent's rectangle; a Canvas node is the
// whole screen. The node's 3D placement plays no part.
class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vec2 a) { anchorMin = a; }
    Vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vec2 a) { anchorMax = a; }
    // Both anchors at one point of the parent.
    void SetAnchor(Vec2 a) { anchorMin = anchorMax = a; }
    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 p) { pivot = p; }
    // Canvas units from the anchor box's pivot point to this rectangle's pivot.
    Vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
    // Canvas units added to the anchor box's size: the size itself for one anchor point.
    Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vec2 s) { sizeDelta = s; }

    // Screen pixels from the lower-left corner.
    Rect ScreenRect() const;
    // This rectangle inside a parent rectangle given in screen pixels, with `scale`
    // screen pixels per canvas unit.
    Rect PlaceIn(const Rect& parent, float scale) const;

private:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};
};

} // namespace dh
