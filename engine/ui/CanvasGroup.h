#pragma once

#include "engine/math/Scalar.h"
#include "engine/scene/Component.h"

namespace dh {

// Fades a whole widget subtree: every graphic at or below this node has its
// opacity multiplied by `alpha` (nested groups multiply).
class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = Clamp01(a); } // 0 (invisible) to 1

private:
    float alpha = 1.0f;
};

} // namespace dh
