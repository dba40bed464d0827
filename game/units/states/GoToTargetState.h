#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "game/units/IUnitState.h"
#include "game/units/WalkProgress.h"

namespace dh {

// A worker walks to a standing point at the free resource the island assigns to it,
// and goes home at once when there is none. A walk that is held plans afresh, then tries
// the standing point or resource the island offers next, then goes home.
class GoToTargetState : public IUnitState {
public:
    explicit GoToTargetState(Unit* unit);

    Unit* GetUnit() const override;
    void SetUnit(Unit* value) override;
    void StartState() override;
    // Leaving for the harvest: the worker stops where it is and turns to the resource.
    void EndState() override;
    void UpdateState() override;
    void TriggerEnterHandler(Collider& other) override;
    void TriggerStayHandler(Collider& other) override;

private:
    void AnswerHold(Unit& u);

    Ref<Unit> unit;                          // the unit served
    float destinationReachedTreshold = 1.3f; // arrival distance to the standing point, world units
    bool hasReached = false;                 // the worker has arrived at its standing point
    Vec3 point;                              // the standing point walked to
    bool b = false;                          // sent home from StartState: the update does nothing
    WalkProgress progress;                   // whether the walk to the point gets anywhere
};

} // namespace dh
