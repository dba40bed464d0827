#include "game/fx/Mover.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

namespace dh {

void Mover::OnStart() {
    if (!pointA || !pointB) {
        LogTagged("mover", Node().Name() + ": an end point is missing, the node stays where it is");
        return;
    }
    Vec3 from = startFormB ? pointB->Position() : pointA->Position();
    Vec3 to = startFormB ? pointA->Position() : pointB->Position();
    Node().SetPosition(from);
    if (!(speed > 0.0f)) {
        LogTagged("mover", Node().Name() + ": speed must be above 0, the node stays on its start point");
        return;
    }
    float duration = (pointB->Position() - pointA->Position()).Length() / speed;
    // Two points in one place leave nothing to travel.
    if (duration <= 0.0f)
        return;
    // Linked to this component too, so that removing the mover stops the motion.
    GetScene()
        .System<Tweens>()
        .Move(Node(), to, duration)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo)
        .LinkTo(*this);
}

} // namespace dh
