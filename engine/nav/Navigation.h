#pragma once

#include "engine/nav/NavMesh.h"
#include "engine/scene/SceneSystem.h"

#include <optional>
#include <vector>

namespace dh {

class NavAgent;
class SceneNode;

// The scene's navigation service: the active mesh, its queries, and the walk of every enabled
// agent. Agents walk in the AfterUpdate phase, after all component updates and before tweens, so
// a destination set in an update is walked the same frame, and a tween on an agent's node has
// the last word on it in that frame (the agent carries on from wherever the tween left it).
class Navigation : public SceneSystem {
public:
    explicit Navigation(Scene& s) : SceneSystem(s) {}

    FramePhase Phase() const override { return FramePhase::AfterUpdate; }
    void Step(float dt) override;
    // The mesh belongs to the level that is going away.
    void OnUnload() override;

    // Replaces the active mesh. Agents take their place on the new one at once when asked
    // something, else at the next step.
    void SetMesh(NavMesh newMesh);
    void Bake(const SceneNode& root, const NavBakeSettings& settings = {});
    const NavMesh& Mesh() const { return mesh; }

    // The nearest point of the mesh within `maxDistance` (straight-line), or none.
    std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance) const {
        return mesh.SamplePosition(point, maxDistance);
    }
    NavPath FindPath(Vec3 from, Vec3 to) const { return mesh.FindPath(from, to); }

private:
    friend class NavAgent;
    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    void Separate();
    static void SettleBeside(NavAgent& walker, const NavAgent& standing, float reach);

    NavMesh mesh;
    unsigned meshVersion = 1;
    std::vector<NavAgent*> agents; // enabled agents, in the order they were enabled
};

} // namespace dh
