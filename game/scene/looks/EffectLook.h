#pragma once

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace dh {

class ParticlesManager;

// A sign that shows with a particle system: its children are active while the system
// plays, turned to face the camera, so the merge hint reads as a plus or a minus.
class HintSign : public Component {
public:
    Ref<ParticleSystem> system;

    void OnLateUpdate() override;
};

// Every effect the particle manager plays: sparkles when a unit lands on the board, a
// golden burst on a merge, wood chips and stone dust at a tool's blow, and the merge
// hint (green sparkles and a plus between two units that merge, red and a minus
// between two that do not).
void DressParticles(ParticlesManager& particles);

} // namespace dh
