/*
 * Runs a warrior's attack from StartState to EndState. StartState hooks Atack to the chop event
 * and picks a first target; UpdateState keeps the unit turned to it and looks for the nearest
 * opponent again at the re-targeting pace; Atack deals the damage when the animation strikes.
 * UpdateState and Atack both leave by GoToTargetAfterExtract when no opponent is within Reach, and
 * that switch runs EndState on this object before the call returns.
 */
#include "game/units/states/AtackWariorState.h"

#include "game/fx/SoundManager.h"
#include "game/island/Level.h"
#include "game/units/Facing.h"
#include "game/units/RotatorRifle.h"
#include "game/units/Unit.h"
#include "game/units/UnitAnimationEventHandler.h"

namespace dh {

namespace {

Unit* NearestEnemy(const Unit& unit) {
    Level* level = Level::Instance();
    return level ? level->GetNearestEnemy(&unit) : nullptr;
}

} // namespace

AtackWariorState::AtackWariorState(Unit* unit_) : unit(unit_) {}

Unit* AtackWariorState::GetUnit() const {
    return unit.Get();
}

void AtackWariorState::SetUnit(Unit* value) {
    unit = value;
}

float AtackWariorState::Reach() const {
    Unit* u = unit.Get();
    // Melee reach is 2.4 world units; a ranged warrior gets 2.4 * 3 = 7.2.
    return distanceTreshold * (u && u->rangeWarior ? RANGED_REACH : 1.0f);
}

void AtackWariorState::Aim(Unit& target) {
    enemyTr = target.Node();
    if (RotatorRifle* rifle = rotatorRifle.Get())
        rifle->RotateRifle(&target.Node());
}

void AtackWariorState::StartState() {
    Unit* u = unit.Get();
    if (!u)
        return;
    // This object is used again for later attacks, so the pace and the old target are reset here.
    counterFire = CounterFire(RETARGET_FRAMES);
    enemyTr = nullptr;
    if (Animator* animator = u->animator.Get())
        animator->SetTrigger(Unit::TRIGGER_CHOP);
    // The handler is cleared when this state ends, and the unit's current state outlives
    // it; a bare pointer keeps the callback inside std::function's own storage.
    if (UnitAnimationEventHandler* handler = u->animationEventHandler.Get())
        handler->onChop = [this] { Atack(); };
    rotatorRifle = u->Node().GetComponentInChildren<RotatorRifle>();
    Unit* e = NearestEnemy(*u);
    if (RotatorRifle* rifle = rotatorRifle.Get())
        rifle->ikActive = true;
    if (e)
        Aim(*e);
}

void AtackWariorState::UpdateState() {
    Unit* u = unit.Get();
    if (!u)
        return;
    if (counterFire.CanFire()) {
        Unit* e = NearestEnemy(*u);
        if (e)
            Aim(*e);
        // The limit itself still counts as within reach, here as in Atack; otherwise a unit
        // standing exactly at it would be sent off by one and kept by the other.
        if (!e || Vec3::Distance(u->Node().Position(), e->Node().Position()) > Reach()) {
            u->ChangeState(UnitStateMashine::CommandEnum::GoToTargetAfterExtract);
            // This state has already ended inside ChangeState, so it must not go on to turn the
            // unit.
            return;
        }
    }
    if (SceneNode* target = enemyTr.Get())
        u->Node().SetRotation(YawToward(target->Position() - u->Node().Position()));
}

void AtackWariorState::Atack() {
    Unit* u = unit.Get();
    if (!u)
        return;
    // Searched anew instead of using enemyTr, which may be several frames old; the blow can
    // therefore land on another unit than the one faced.
    Unit* e = NearestEnemy(*u);
    if (e && Vec3::Distance(u->Node().Position(), e->Node().Position()) <= Reach()) {
        // A gun's blow is heard as its shot.
        if (!u->rangeWarior)
            PlayGameSound(GameSound::SwordHit);
        e->TakeDamage(static_cast<float>(u->Damage()));
    } else
        u->ChangeState(UnitStateMashine::CommandEnum::GoToTargetAfterExtract);
}

void AtackWariorState::EndState() {
    Unit* u = unit.Get();
    if (!u)
        return;
    if (UnitAnimationEventHandler* handler = u->animationEventHandler.Get())
        handler->onChop = nullptr;
    if (RotatorRifle* rifle = rotatorRifle.Get())
        rifle->EndRotate();
}

void AtackWariorState::TriggerEnterHandler(Collider&) {}

void AtackWariorState::TriggerStayHandler(Collider&) {}

} // namespace dh
