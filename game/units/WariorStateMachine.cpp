/*
 * Swaps in the warriors' state objects, while the base class keeps the table, the lookup and the
 * kept objects.
 */
#include "game/units/WariorStateMachine.h"

#include "game/core/ConstParams.h"
#include "game/units/Unit.h"
#include "game/units/states/AtackWariorState.h"
#include "game/units/states/GoToHomeState.h"
#include "game/units/states/GoToHomeWariorState.h"
#include "game/units/states/GoToTargetWariorState.h"
#include "game/units/states/IdelState.h"

namespace dh {

std::shared_ptr<IUnitState> WariorStateMachine::GetNewUnitState(StateEnum state) {
    Unit* served = unit.Get();
    switch (state) {
    case StateEnum::GoToTarget:
        return std::make_shared<GoToTargetWariorState>(served);
    case StateEnum::Extract:
        return std::make_shared<AtackWariorState>(served);
    case StateEnum::GoToHome:
        // The side is read when the object is made. The kept states are made at the first command,
        // so a later change of side does not alter this machine's way home.
        if (served && served->SideID() == ConstParams::ENEMY_SIDE)
            return std::make_shared<GoToHomeWariorState>(served);
        return std::make_shared<GoToHomeState>(served);
    case StateEnum::Idel:
        return std::make_shared<IdelState>(served);
    }
    return nullptr;
}

} // namespace dh
