#pragma once

#include "engine/scene/Ref.h"
#include "game/units/IUnitState.h"

namespace dh {

// A unit walks back to where its run began and settles there: the workers and the
// player's soldiers.
class GoToHomeState : public IUnitState {
public:
    explicit GoToHomeState(Unit* unit);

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
