#include "game/units/Unit.h"

#include "engine/log/Log.h"
#include "game/island/Resurce.h"

namespace dh {

Resurce* Unit::GetResurce() const {
    return resurce.Get();
}

void Unit::SetResurce(Resurce* value) {
    resurce = value;
}

void Unit::ChangeState(UnitStateMashine::CommandEnum command) {
    if (!unitStateMashine) {
        LogTagged("units", "a command reached a unit that has not begun a run");
        return;
    }
    if (std::shared_ptr<IUnitState> ending = currentState)
        ending->EndState();
    std::shared_ptr<IUnitState> newState = unitStateMashine->GetNextStateByCommand(command);
    currentState = newState;
    if (newState)
        newState->StartState();
}

void Unit::OnUpdate() {
    if (std::shared_ptr<IUnitState> state = currentState)
        state->UpdateState();
}

void Unit::OnTriggerEnter(Collider& other) {
    if (std::shared_ptr<IUnitState> state = currentState)
        state->TriggerEnterHandler(other);
}

void Unit::OnTriggerStay(Collider& other) {
    if (std::shared_ptr<IUnitState> state = currentState)
        state->TriggerStayHandler(other);
}

} // namespace dh
