/*
 * Keeps the scene's animators in the order they joined, without duplicates, and advances those
 * still alive and enabled from a copy, so the list may change during a step.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/Animator.h"

#include <algorithm>

namespace dh {

void Animation::Add(Animator& animator) {
    if (std::find(animators.begin(), animators.end(), &animator) == animators.end())
        animators.emplace_back(&animator);
}

void Animation::Remove(const Animator& animator) {
    // Also sweeps out references whose animator is gone.
    std::erase_if(animators, [&](const Ref<Animator>& r) { return !r || r.Get() == &animator; });
}

void Animation::Step(float dt) {
    // Event handlers and IK hooks may enable, disable or destroy animators.
    stepping.assign(animators.begin(), animators.end());
    for (const Ref<Animator>& ref : stepping) {
        Animator* a = ref.Get();
        if (a && !a->IsDestroying() && a->IsActiveAndEnabled())
            a->Advance(dt);
    }
}

} // namespace dh
