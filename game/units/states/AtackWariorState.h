#pragma once

#include "engine/scene/Ref.h"
#include "game/units/IUnitState.h"

namespace dh {

// A warrior strikes the nearest opposing unit within reach at each chop event and
// chases again when none is within reach.
class AtackWariorState : public IUnitState {
public:
    explicit AtackWariorState(Unit* unit);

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
