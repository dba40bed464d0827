/*
 * Keeps the list of particle systems to step, each at most once so that none ages twice in a
 * frame.
 */
#include "engine/fx/ParticleSimulation.h"

#include "engine/fx/ParticleSystem.h"

#include <algorithm>

namespace dh {

void ParticleSimulation::Add(ParticleSystem& system) {
    if (std::find(systems.begin(), systems.end(), &system) == systems.end())
        systems.emplace_back(&system);
}

void ParticleSimulation::Remove(const ParticleSystem& system) {
    // References that have gone empty are dropped along with the system asked for.
    std::erase_if(systems, [&](const Ref<ParticleSystem>& r) { return !r || r.Get() == &system; });
}

void ParticleSimulation::Step(float dt) {
    for (const Ref<ParticleSystem>& ref : systems)
        if (ParticleSystem* s = ref.Get(); s && !s->IsDestroying())
            s->Simulate(dt);
}

} // namespace dh
