#pragma once

#include "game/units/Unit.h"

#include <memory>
#include <utility>

namespace dh {

// What tests reach inside a unit on purpose: its machine and its current state.
struct UnitInternals {
    static void SetMachine(Unit& unit, std::unique_ptr<UnitStateMashine> machine) {
        unit.unitStateMashine = std::move(machine);
    }
    static UnitStateMashine* Machine(const Unit& unit) { return unit.unitStateMashine.get(); }
    static IUnitState* CurrentState(const Unit& unit) { return unit.currentState.get(); }
};

} // namespace dh
