#pragma once

#include "engine/math/Quat.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneSystem.h"
#include "engine/scene/Template.h"

#include <string>
#include <vector>

namespace dh {

class SceneNode;

// Copies of templates kept for reuse, reached by scene.System<NodePool>(): what is spawned
// and removed all the time (shots, hit effects) costs no allocation once enough copies
// exist. Copies of templates of one name are taken as interchangeable.
//
// A copy put back is deactivated where a Destroy would have freed it: at the end of the
// frame in which its delay runs out. Its components hear OnDisable then and OnEnable when
// it is taken again, after it is placed, as a fresh copy hears OnCreate and OnEnable;
// OnCreate, OnStart and OnDestroy come once in its life. So only templates whose
// components start over in OnEnable may be pooled. A copy keeps its place among the roots.
class NodePool : public SceneSystem {
public:
    explicit NodePool(Scene& s) : SceneSystem(s) {}

    // Put-backs come due at the end of the frame; the pool has no step of its own.
    FramePhase Phase() const override { return FramePhase::AfterUpdate; }
    void Step(float) override {}
    void OnEndOfFrame() override;
    void OnUnload() override;

    // An active root copy of `tpl` at a world placement: one put back earlier (taken off any
    // node it was put back under), or a new one.
    SceneNode& Take(const Template& tpl, Vec3 position, Quat rotation);
    // `node`, taken from this pool, goes back at the end of the frame in which `delaySeconds`
    // of game time have passed. A copy already due goes back at the earlier of its two
    // times. A node the pool did not lend is destroyed instead.
    void PutBack(SceneNode& node, float delaySeconds = 0.0f);
    // Copies waiting to be taken again.
    int IdleCount() const;

private:
    struct Kind {
        std::string name; // of the template
        std::vector<Ref<SceneNode>> idle;
    };
    struct Lent {
        Ref<SceneNode> node;
        size_t kind;
    };
    struct Due {
        Ref<SceneNode> node;
        size_t kind;
        double due; // game time
    };

    std::vector<Kind> kinds;
    std::vector<Lent> lent;
    std::vector<Due> dues;
    std::vector<Due> comingBack; // of one end of frame, kept for its room
};

} // namespace dh
