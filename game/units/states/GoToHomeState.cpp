#include "game/units/states/GoToHomeState.h"

#include "game/units/Unit.h"

namespace dh {

GoToHomeState::GoToHomeState(Unit* unit_) : unit(unit_) {}

Unit* GoToHomeState::GetUnit() const {
    return unit.Get();
}

void GoToHomeState::SetUnit(Unit* value) {
    unit = value;
}

void GoToHomeState::StartState() {}

void GoToHomeState::EndState() {}

void GoToHomeState::UpdateState() {}

void GoToHomeState::TriggerEnterHandler(Collider&) {}

void GoToHomeState::TriggerStayHandler(Collider&) {}

} // namespace dh
