#include "game/units/states/GoToHomeWariorState.h"

#include "game/units/Unit.h"

namespace dh {

GoToHomeWariorState::GoToHomeWariorState(Unit* unit_) : unit(unit_) {}

Unit* GoToHomeWariorState::GetUnit() const {
    return unit.Get();
}

void GoToHomeWariorState::SetUnit(Unit* value) {
    unit = value;
}

void GoToHomeWariorState::StartState() {}

void GoToHomeWariorState::EndState() {}

void GoToHomeWariorState::UpdateState() {}

void GoToHomeWariorState::TriggerEnterHandler(Collider&) {}

void GoToHomeWariorState::TriggerStayHandler(Collider&) {}

} // namespace dh
