#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneSystem.h"

#include <vector>

namespace dh {

class Animator;

// Steps every enabled animator of the scene once per frame in the Animation phase,
// in the order they were enabled: after updates, tweens and delayed calls, before
// late updates. Animators join and leave by themselves as they are enabled and disabled.
class Animation : public SceneSystem {
public:
    explicit Animation(Scene& s) : SceneSystem(s) {}

    FramePhase Phase() const override { return FramePhase::Animation; }
    void Step(float dt) override;
    void OnUnload() override {
        animators.clear();
        stepping.clear();
    }

    void Add(Animator& animator);
    void Remove(const Animator& animator);

private:
    std::vector<Ref<Animator>> animators;
    std::vector<Ref<Animator>> stepping; // the copy a step walks, kept for its room
};

} // namespace dh
