#pragma once

#include "engine/scene/Ref.h"
#include "game/units/CounterFire.h"
#include "game/units/IUnitState.h"
#include "game/units/WalkProgress.h"

namespace dh {

// A warrior chases the nearest opposing unit, re-targeting every 30th frame (the n-th
// unit of its side n frames sooner, so that a crowd does not plan in one frame), and goes
// home when no opponent is left. A chase that is held re-targets at once; held again, the
// warrior goes home.
class GoToTargetWariorState : public IUnitState {
public:
    static constexpr int RETARGET_FRAMES = 30;
    static constexpr float RANGED_REACH = 3.0f; // a ranged warrior's reach over the melee one

    explicit GoToTargetWariorState(Unit* unit);

    Unit* GetUnit() const override;
    void SetUnit(Unit* value) override;
    void StartState() override;
    void EndState() override;
    void UpdateState() override;
    void TriggerEnterHandler(Collider& other) override;
    void TriggerStayHandler(Collider& other) override;

private:
    // Renews the target and walks toward where it stands now; home when there is none.
    void FindTarget();
    // Close enough, seen from above: stop and attack.
    void CheckReach();

    Ref<Unit> unit;                          // the unit served
    float destinationReachedTreshold = 2.1f; // melee reach for the chase to end, world units, seen from above
    CounterFire counterFire{RETARGET_FRAMES}; // re-targeting pace
    bool wasInit = false;                     // a target was found at the start and is chased
    Ref<Unit> enemy;                          // the opposing unit chased, or none
    WalkProgress progress;                    // whether the chase gets anywhere
};

} // namespace dh
