/*
 * Turns the rifle toward a stored target and pins the left hand to its grip while ikActive is set.
 * RotateRifle only stores the target; aiming also needs the flag, which EndRotate clears. The
 * update passes turn the rifle, and the IK pass places the hand from the grip's current position
 * and rotation.
 */
#include "game/units/RotatorRifle.h"

#include "engine/anim/Animator.h"
#include "game/units/Unit.h"

namespace dh {

void RotatorRifle::OnStart() {
    if (SceneNode* r = rifle.Get())
        rifleRot = r->LocalRotation();
}

void RotatorRifle::RotateRifle(SceneNode* enemy_) {
    enemy = enemy_;
}

void RotatorRifle::EndRotate() {
    // Cleared so that later Aim calls leave the restored rotation alone; the target itself stays
    // stored.
    ikActive = false;
    if (SceneNode* r = rifle.Get())
        r->SetLocalRotation(rifleRot);
}

void RotatorRifle::OnUpdate() {
    Aim();
}

void RotatorRifle::OnLateUpdate() {
    Aim();
}

void RotatorRifle::Aim() {
    SceneNode* r = rifle.Get();
    SceneNode* target = enemy.Get();
    if (ikActive && r && target)
        r->LookAt(target->Position(), Vec3::Up());
}

void RotatorRifle::OnIK(int) {
    Unit* soldier = unit.Get();
    Animator* animator = soldier ? soldier->animator.Get() : nullptr;
    if (!animator)
        return;
    if (!ikActive) {
        animator->SetIKPositionWeight(AvatarGoal::LeftHand, 0.0f);
        animator->SetIKRotationWeight(AvatarGoal::LeftHand, 0.0f);
        return;
    }
    // Without a grip node the weights and the goal stay as they were last set.
    if (SceneNode* hand = leftHandObj.Get()) {
        animator->SetIKPositionWeight(AvatarGoal::LeftHand, 1.0f);
        animator->SetIKRotationWeight(AvatarGoal::LeftHand, 1.0f);
        animator->SetIKPosition(AvatarGoal::LeftHand, hand->Position());
        animator->SetIKRotation(AvatarGoal::LeftHand, hand->Rotation());
    }
}

} // namespace dh
