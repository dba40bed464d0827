#pragma once

#include "engine/scene/Ref.h"
#include "game/units/IUnitState.h"

namespace dh {

// A warrior chases the nearest opposing unit, re-targeting every 30th frame, and goes
// home when no opponent is left.
class GoToTargetWariorState : public IUnitState {
public:
    explicit GoToTargetWariorState(Unit* unit);

    Unit* GetUnit() const override;
    void SetUnit(Unit* value) override;
    void StartState() override;
    void EndState() override;
    void UpdateState() override;
    void TriggerEnterHandler(Collider& other) override;
    void TriggerStayHandler(Collider& other) override;

private:
    Ref<Unit> unit; // the unit served
};

} // namespace dh
