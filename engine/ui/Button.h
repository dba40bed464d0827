#pragma once

#include "engine/event/CallbackList.h"
#include "engine/math/Color.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"

namespace dh {

class Graphic;

// A clickable widget. A click is a press and a release of the pointer that both
// land on this button, whatever the pointer did in between; the button must be
// clickable (visible and interactable) at both moments. That lets a player back
// out of a press by sliding off the button. "On this button" means the top-most
// graphic under the pointer is on this node or below it, with no nearer button.
//
// The state colour (normal or disabled) tints the target graphic: the one set, or
// else the first graphic on this node.
class Button : public Component {
public:
    static constexpr Color DEFAULT_DISABLED_COLOR{0.78f, 0.78f, 0.78f, 0.5f};

    // The clickable flag.
    bool Interactable() const { return interactable; }
    void SetInteractable(bool on);
    Color NormalColor() const { return normalColor; }
    void SetNormalColor(Color c);
    Color DisabledColor() const { return disabledColor; }
    void SetDisabledColor(Color c);
    Graphic* TargetGraphic() const;
    // None: the first graphic on this node.
    void SetTargetGraphic(Graphic* graphic);

    // Visible (active in the hierarchy, enabled) and interactable.
    bool IsClickable() const { return interactable && IsActiveAndEnabled(); }
    // Called on each click, in the order added.
    CallbackList<>& OnClick() { return onClick; }

    void OnCreate() override { ApplyTint(); }

private:
    void ApplyTint();

    bool interactable = true;
    Color normalColor = Color::White();
    Color disabledColor = DEFAULT_DISABLED_COLOR;
    Ref<Graphic> target;
    CallbackList<> onClick;
};

} // namespace dh
