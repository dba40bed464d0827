/*
 * Builds tweens that drive one widget property through a getter and a setter, both holding the
 * widget by raw pointer.
 */
#include "engine/ui/WidgetTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace dh {

Tween AnchorPosTo(Tweens& tweens, RectTransform& rect, Vec2 to, float duration) {
    RectTransform* r = &rect;
    Tween t = tweens.To<Vec2>([r] { return r->AnchoredPosition(); },
                              [r](Vec2 p) { r->SetAnchoredPosition(p); }, to, duration);
    // The link is what keeps the lambdas from using `r` after the rect is gone; a tween added here
    // needs the same.
    t.LinkTo(rect);
    return t;
}

Tween FadeTo(Tweens& tweens, Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    Tween t = tweens.To<float>([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration);
    t.LinkTo(graphic);
    return t;
}

Tween FadeTo(Tweens& tweens, CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* c = &group;
    Tween t = tweens.To<float>([c] { return c->Alpha(); }, [c](float a) { c->SetAlpha(a); }, alpha, duration);
    t.LinkTo(group);
    return t;
}

} // namespace dh
