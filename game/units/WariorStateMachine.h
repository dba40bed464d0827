#pragma once

#include "game/units/UnitStateMashine.h"

namespace dh {

// The machine of soldiers and enemies: the worker's table, with the chase and the attack
// for GoToTarget and Extract. Only enemies walk home with the warrior's homeward state;
// the player's soldiers walk home as the workers do.
class WariorStateMachine : public UnitStateMashine {
public:
    explicit WariorStateMachine(Unit* unit) : UnitStateMashine(unit) {}

protected:
    std::shared_ptr<IUnitState> GetNewUnitState(StateEnum state) override;
};

} // namespace dh
