#pragma once

#include "engine/math/Quat.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"

namespace dh {

class Unit;

// Aims the gun soldier's rifle: while aiming, the rifle points at the target every frame
// and the left hand holds the rifle's grip through the animator's hand goal; when aiming
// ends, the rifle goes back to how it was held at start-up and the animation alone places
// the hand.
class RotatorRifle : public Component {
public:
    Ref<Unit> unit;              // the soldier; its animator receives the hand goal; authored
    Ref<SceneNode> rifle;        // the rifle node turned toward the target, authored
    bool ikActive = false;       // aiming is on; authored start value
    Ref<SceneNode> rightHandObj; // authored; the aiming does not use it
    Ref<SceneNode> leftHandObj;  // the left hand's target on the rifle, authored

    void RotateRifle(SceneNode* enemy);
    void EndRotate();

    // Second start-up phase: the rifle's resting local rotation.
    void OnStart() override;
    // Every frame and again after every update, so the pose of the arm holding the rifle
    // never has the last word on where the rifle points.
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnIK(int layer) override;

private:
    void Aim();

    Quat rifleRot;        // the rifle's local rotation at start-up
    Ref<SceneNode> enemy; // the node aimed at, or none
};

} // namespace dh
