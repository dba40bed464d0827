#include "game/units/states/GoToTargetWariorState.h"

#include "game/units/Unit.h"

namespace dh {

GoToTargetWariorState::GoToTargetWariorState(Unit* unit_) : unit(unit_) {}

Unit* GoToTargetWariorState::GetUnit() const {
    return unit.Get();
}

void GoToTargetWariorState::SetUnit(Unit* value) {
    unit = value;
}

void GoToTargetWariorState::StartState() {}

void GoToTargetWariorState::EndState() {}

void GoToTargetWariorState::UpdateState() {}

void GoToTargetWariorState::TriggerEnterHandler(Collider&) {}

void GoToTargetWariorState::TriggerStayHandler(Collider&) {}

} // namespace dh
