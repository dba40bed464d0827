#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace dh {

// A small widget hanging over a point of the 3D scene: a bar. Placed by InfoPanels.
class InfoPanel : public Component {
public:
    Ref<Slider> slider;               // the bar; none for panels without one
    Ref<RectTransform> rectTransform; // placed at the projected point, screen pixels from the lower-left
    Vec3 offset;                      // from the followed node's position to the marked point, world units

    // The bar's value, within the bar's range.
    virtual void SetValue(float value);
};

} // namespace dh
