#pragma once

#include "engine/scene/Ref.h"
#include "game/units/IUnitState.h"
#include "game/units/WalkProgress.h"

namespace dh {

// A unit walks back to where its run began and settles there: the workers and the
// player's soldiers. A walk home that is held plans afresh once; held again, the unit
// counts as home and glides onto its cell, so that the run ends.
class GoToHomeState : public IUnitState {
public:
    static constexpr float GLIDE_SECONDS = 0.3f; // the last glide onto the cell and the turn with it

    explicit GoToHomeState(Unit* unit);

    Unit* GetUnit() const override;
    void SetUnit(Unit* value) override;
    void StartState() override;
    // Arrived: the unit stops, is done, glides onto its cell facing 180 degrees, and the
    // island checks whether the run is over.
    void EndState() override;
    void UpdateState() override;
    void TriggerEnterHandler(Collider& other) override;
    void TriggerStayHandler(Collider& other) override;

private:
    Ref<Unit> unit;                          // the unit served
    float destinationReachedTreshold = 1.6f; // arrival distance to home, world units
    WalkProgress progress;                   // whether the walk home gets anywhere
};

} // namespace dh
