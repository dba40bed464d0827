#pragma once

#include "engine/math/Vec2.h"
#include "engine/tween/Tween.h"

namespace dh {

class CanvasGroup;
class Graphic;
class RectTransform;
class Tweens;

// Widget moves and fades on the scene's tween library. Each tween is linked to the
// widget it drives, so it dies silently with it.

// The anchored position, in canvas units.
Tween AnchorPosTo(Tweens& tweens, RectTransform& rect, Vec2 to, float duration);
// The graphic's own opacity, 0 to 1.
Tween FadeTo(Tweens& tweens, Graphic& graphic, float alpha, float duration);
// The opacity of everything under the group, 0 to 1.
Tween FadeTo(Tweens& tweens, CanvasGroup& group, float alpha, float duration);

} // namespace dh
