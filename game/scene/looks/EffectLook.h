#pragma once

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace dh {

class ParticlesManager;

// A sign that shows with a particle system: its children are active while the system
// plays, turned to face the camera, so the merge hint reads as a plus or a minus. They
// float over the units' heads, where neither the dragged unit nor the one under it
// hides them, large enough to read on a phone.
class HintSign : public Component {
public:
    static constexpr float LIFT = 2.4f;  // world units over the hint's place
    static constexpr float SCALE = 1.5f; // of the sign as drawn

    Ref<ParticleSystem> system;

    void OnLateUpdate() override;
};

// The effects the particle manager plays, where the scene has not authored them
// already: sparkles when a unit lands on the board, a golden burst on a merge, wood
// chips and stone dust at a tool's blow, the merge hint's sparkles (green between two
// units that merge, red between two that do not); and over the hint, in any case, a
// plus or a minus sign that shows while it plays.
void DressParticles(ParticlesManager& particles);

} // namespace dh
