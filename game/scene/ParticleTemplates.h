#pragma once

namespace dh {

class ParticlesManager;
class Scene;

// The particle manager with the game's effects: one-shot templates for a unit placed on
// the board, a merge, a gun shot and a hit on each resource kind ("wood", "stone"), and
// the merge-hint systems under the manager's node, silent until the board drags a unit
// over another. Every look is bright and short, to read at a glance on a phone.
ParticlesManager& BuildParticles(Scene& scene);

} // namespace dh
