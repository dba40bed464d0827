#include "game/units/states/AtackWariorState.h"

#include "game/units/Unit.h"

namespace dh {

AtackWariorState::AtackWariorState(Unit* unit_) : unit(unit_) {}

Unit* AtackWariorState::GetUnit() const {
    return unit.Get();
}

void AtackWariorState::SetUnit(Unit* value) {
    unit = value;
}

void AtackWariorState::StartState() {}

void AtackWariorState::EndState() {}

void AtackWariorState::UpdateState() {}

void AtackWariorState::TriggerEnterHandler(Collider&) {}

void AtackWariorState::TriggerStayHandler(Collider&) {}

} // namespace dh
