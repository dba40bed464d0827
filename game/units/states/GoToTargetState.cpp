#include "game/units/states/GoToTargetState.h"

#include "game/units/Unit.h"

namespace dh {

GoToTargetState::GoToTargetState(Unit* unit_) : unit(unit_) {}

Unit* GoToTargetState::GetUnit() const {
    return unit.Get();
}

void GoToTargetState::SetUnit(Unit* value) {
    unit = value;
}

void GoToTargetState::StartState() {}

void GoToTargetState::EndState() {}

void GoToTargetState::UpdateState() {}

void GoToTargetState::TriggerEnterHandler(Collider&) {}

void GoToTargetState::TriggerStayHandler(Collider&) {}

} // namespace dh
