#include "game/units/Unit.h"

#include "engine/log/Log.h"
#include "engine/scene/SceneNode.h"
#include "game/core/ConstParams.h"
#include "game/island/Resurce.h"
#include "game/units/WariorStateMachine.h"

namespace dh {

Resurce* Unit::GetResurce() const {
    return resurce.Get();
}

void Unit::SetResurce(Resurce* value) {
    resurce = value;
}

void Unit::Init() {
    if (sideID >= ConstParams::SOLDER_SIDE)
        unitStateMashine = std::make_unique<WariorStateMachine>(this);
    else
        unitStateMashine = std::make_unique<UnitStateMashine>(this);
    done = false;
    startPos = Node().Position();
    ChangeState(UnitStateMashine::CommandEnum::GoToTarget);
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
