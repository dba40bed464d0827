#include "game/board/NewBoatSail.h"

#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/fx/SoundManager.h"

namespace dh {

void NewBoatSail::Begin(Boat& oldHull, Boat& newHull, std::function<void()> stepOverTo) {
    Land();
    SceneNode* ship = anchor.Get();
    if (!ship) {
        Destroy(oldHull.Node());
        stepOverTo();
        return;
    }
    leaving = oldHull;
    arriving = newHull;
    stepOver = std::move(stepOverTo);
    SceneNode& hull = newHull.Node();
    arrivingLocal = hull.LocalPosition();
    // As far behind the anchor as the anchor sails: when the old hull is out of sight
    // on one side, the new one is still out of sight on the other.
    hull.SetPosition(hull.Position() + Vec3(inX - outX, 0.0f, 0.0f));
    sailing = true;
    SetCovered(true);
    GetScene()
        .System<Tweens>()
        .MoveX(*ship, outX, OUT_SECONDS)
        .SetEase(Ease::InSine)
        .OnComplete([this] {
            // Node tweens die with their node: the anchor is still there.
            StepOver();
            Vec3 at = anchor->Position();
            anchor->SetPosition({inX, at.y, at.z});
            GetScene()
                .System<Tweens>()
                .MoveX(*anchor, restX, IN_SECONDS)
                .SetEase(Ease::OutSine)
                .OnComplete([this] {
                    Moored();
                    PlayGameSound(GameSound::BoatArrived);
                })
                .LinkTo(*this);
        })
        .LinkTo(*this);
}

void NewBoatSail::Land() {
    if (!sailing)
        return;
    GetScene().System<Tweens>().KillTweensOf(*this);
    StepOver();
    if (anchor) {
        Vec3 at = anchor->Position();
        anchor->SetPosition({restX, at.y, at.z});
    }
    Moored();
}

void NewBoatSail::StepOver() {
    if (leaving)
        Destroy(leaving->Node());
    leaving.Reset();
    if (arriving)
        arriving->Node().SetLocalPosition(arrivingLocal);
    if (stepOver)
        stepOver();
    stepOver = nullptr;
}

void NewBoatSail::Moored() {
    sailing = false;
    arriving.Reset();
    SetCovered(false);
}

void NewBoatSail::SetCovered(bool covered) {
    if (cover)
        cover->SetActive(covered);
}

} // namespace dh
