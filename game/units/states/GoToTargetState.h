#pragma once

#include "engine/scene/Ref.h"
#include "game/units/IUnitState.h"

namespace dh {

// A worker walks to a standing point at the free resource the island assigns to it,
// and goes home at once when there is none.
class GoToTargetState : public IUnitState {
public:
    explicit GoToTargetState(Unit* unit);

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
