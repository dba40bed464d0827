#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneSystem.h"

#include <vector>

namespace dh {

class ParticleSystem;

// Steps every enabled particle system of the scene once per frame in the Animation
// phase, in the order they were enabled. Systems join and leave by themselves as
// they are enabled and disabled.
class ParticleSimulation : public SceneSystem {
public:
    explicit ParticleSimulation(Scene& s) : SceneSystem(s) {}

    FramePhase Phase() const override { return FramePhase::Animation; }
    void Step(float dt) override;
    void OnUnload() override { systems.clear(); }

    void Add(ParticleSystem& system);
    void Remove(const ParticleSystem& system);

private:
    std::vector<Ref<ParticleSystem>> systems;
};

} // namespace dh
