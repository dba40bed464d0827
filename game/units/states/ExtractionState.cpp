#include "game/units/states/ExtractionState.h"

#include "game/units/Unit.h"

namespace dh {

ExtractionState::ExtractionState(Unit* unit_) : unit(unit_) {}

Unit* ExtractionState::GetUnit() const {
    return unit.Get();
}

void ExtractionState::SetUnit(Unit* value) {
    unit = value;
}

void ExtractionState::StartState() {}

void ExtractionState::EndState() {}

void ExtractionState::UpdateState() {}

void ExtractionState::TriggerEnterHandler(Collider&) {}

void ExtractionState::TriggerStayHandler(Collider&) {}

} // namespace dh
