/*
 * Shows a button's state as a tint on its target graphic. Each setter stores its value and then
 * calls ApplyTint, which does nothing when no graphic is found.
 */
#include "engine/ui/Button.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/Graphic.h"

namespace dh {

void Button::SetInteractable(bool on) {
    interactable = on;
    ApplyTint();
}

void Button::SetNormalColor(Color c) {
    normalColor = c;
    ApplyTint();
}

void Button::SetDisabledColor(Color c) {
    disabledColor = c;
    ApplyTint();
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = target.Get())
        return g;
    return GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // The old target may be the fallback graphic; without the reset to white it would keep this
    // button's state colour.
    if (Graphic* old = TargetGraphic(); old && old != graphic)
        old->SetTint(Color::White());
    target = graphic;
    ApplyTint();
}

void Button::ApplyTint() {
    if (Graphic* g = TargetGraphic())
        g->SetTint(interactable ? normalColor : disabledColor);
}

} // namespace dh
