#pragma once

#include "engine/scene/Ref.h"
#include "game/units/IUnitState.h"

namespace dh {

// An enemy walks back to where it stood when the run began.
class GoToHomeWariorState : public IUnitState {
public:
    explicit GoToHomeWariorState(Unit* unit);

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
