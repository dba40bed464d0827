/*
 * Passes a component's enable switch and delayed calls on to the scene of its node, which keeps
 * the call list and decides whether a hook runs.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Scene.h"

namespace dh {

Scene& Component::GetScene() const {
    return node->GetScene();
}

void Component::SetEnabled(bool on) {
    if (enabled == on)
        return;
    // Set before delivery, because DeliverEnable tests this flag.
    enabled = on;
    Scene& scene = GetScene();
    if (on)
        scene.DeliverEnable(*this);
    else
        scene.DeliverDisable(*this);
}

void Component::Invoke(std::function<void()> fn, float delaySeconds) {
    GetScene().Invoke(*this, std::move(fn), delaySeconds);
}

void Component::CancelInvokes() {
    GetScene().CancelInvokes(*this);
}

} // namespace dh
