#include "game/units/states/IdelState.h"

#include "game/units/Unit.h"

namespace dh {

IdelState::IdelState(Unit* unit_) : unit(unit_) {}

Unit* IdelState::GetUnit() const {
    return unit.Get();
}

void IdelState::SetUnit(Unit* value) {
    unit = value;
}

void IdelState::StartState() {}

void IdelState::EndState() {}

void IdelState::UpdateState() {}

void IdelState::TriggerEnterHandler(Collider&) {}

void IdelState::TriggerStayHandler(Collider&) {}

} // namespace dh
