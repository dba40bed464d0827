#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "game/units/CounterFire.h"
#include "game/units/IUnitState.h"

namespace dh {

class RotatorRifle;

// A warrior strikes the nearest opposing unit within reach at each chop event and
// chases again when none is within reach.
class AtackWariorState : public IUnitState {
public:
    static constexpr int RETARGET_FRAMES = 15;
    static constexpr float RANGED_REACH = 3.0f; // a ranged warrior's reach over the melee one

    explicit AtackWariorState(Unit* unit);

    Unit* GetUnit() const override;
    void SetUnit(Unit* value) override;
    // Plays the attack, listens to its chop event and, for a gun soldier, starts aiming.
    void StartState() override;
    void EndState() override;
    void UpdateState() override;
    void TriggerEnterHandler(Collider& other) override;
    void TriggerStayHandler(Collider& other) override;

private:
    // One blow at whatever opponent is nearest now, if it is within reach.
    void Atack();
    float Reach() const;
    void Aim(Unit& target);

    Ref<Unit> unit;                           // the unit served
    float distanceTreshold = 2.4f;            // melee strike distance, world units
    CounterFire counterFire{RETARGET_FRAMES}; // re-targeting pace
    Ref<RotatorRifle> rotatorRifle;           // the gun soldier's aimer, or none
    Ref<SceneNode> enemyTr;                   // the node of the current target, faced between blows
};

} // namespace dh
