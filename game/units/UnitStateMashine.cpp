/*
 * Keeps a unit's place in its run and turns a command into the next state object.
 * GetNextStateByCommand fills keptStates on its first call, looks up the row for the current state
 * and command, records the successor in currentState and hands out the kept object for it. It
 * neither ends nor starts a state: Unit::ChangeState ends the old one before the call and starts
 * the new one after it. The Name functions serve only the log line for a command that has no row.
 */
#include "game/units/UnitStateMashine.h"

#include "engine/log/Log.h"
#include "game/units/Unit.h"
#include "game/units/states/ExtractionState.h"
#include "game/units/states/GoToHomeState.h"
#include "game/units/states/GoToTargetState.h"
#include "game/units/states/IdelState.h"

#include <string>
#include <string_view>

namespace dh {

namespace {

using StateEnum = UnitStateMashine::StateEnum;
using CommandEnum = UnitStateMashine::CommandEnum;

std::string_view Name(StateEnum state) {
    switch (state) {
    case StateEnum::GoToTarget:
        return "GoToTarget";
    case StateEnum::Extract:
        return "Extract";
    case StateEnum::GoToHome:
        return "GoToHome";
    case StateEnum::Idel:
        return "Idel";
    }
    return "?";
}

std::string_view Name(CommandEnum command) {
    switch (command) {
    case CommandEnum::GoToTarget:
        return "GoToTarget";
    case CommandEnum::GoToTargetAfterTarget:
        return "GoToTargetAfterTarget";
    case CommandEnum::GoToTargetAfterExtract:
        return "GoToTargetAfterExtract";
    case CommandEnum::Extract:
        return "Extract";
    case CommandEnum::GoToHome:
        return "GoToHome";
    case CommandEnum::GoToHomeAfterTarget:
        return "GoToHomeAfterTarget";
    case CommandEnum::GoToHomeAfterExtract:
        return "GoToHomeAfterExtract";
    case CommandEnum::Idel:
        return "Idel";
    }
    return "?";
}

} // namespace

UnitStateMashine::UnitStateMashine(Unit* unit_) : unit(unit_) {
    transitions.emplace_back(StateEnum::Idel, StateEnum::GoToTarget, CommandEnum::GoToTarget);
    // The one row that stays in its state: the same kept object is ended and started again, which
    // gives the walk a new beginning.
    transitions.emplace_back(StateEnum::GoToTarget, StateEnum::GoToTarget,
                             CommandEnum::GoToTargetAfterTarget);
    transitions.emplace_back(StateEnum::GoToTarget, StateEnum::Extract, CommandEnum::Extract);
    transitions.emplace_back(StateEnum::GoToTarget, StateEnum::GoToHome, CommandEnum::GoToHomeAfterTarget);
    transitions.emplace_back(StateEnum::Extract, StateEnum::GoToTarget, CommandEnum::GoToTargetAfterExtract);
    transitions.emplace_back(StateEnum::Extract, StateEnum::GoToHome, CommandEnum::GoToHomeAfterExtract);
    transitions.emplace_back(StateEnum::GoToHome, StateEnum::GoToTarget, CommandEnum::GoToTarget);
    transitions.emplace_back(StateEnum::GoToHome, StateEnum::Idel, CommandEnum::Idel);
}

UnitStateMashine::StateEnum UnitStateMashine::GetNextState(CommandEnum command) const {
    for (const Transition& row : transitions)
        if (row.command == command && row.currentState == currentState)
            return row.nextState;
    // Reached when no row fits. Extract given in Idel, for example, logs "Extract" and "Idel" on
    // two lines, and the machine rests in Idel.
    std::string line(Name(command));
    line += '\n';
    line += Name(currentState);
    Log(line);
    return StateEnum::Idel;
}

std::shared_ptr<IUnitState> UnitStateMashine::GetNewUnitState(StateEnum state) {
    switch (state) {
    case StateEnum::GoToTarget:
        return std::make_shared<GoToTargetState>(unit.Get());
    case StateEnum::Extract:
        return std::make_shared<ExtractionState>(unit.Get());
    case StateEnum::GoToHome:
        return std::make_shared<GoToHomeState>(unit.Get());
    case StateEnum::Idel:
        return std::make_shared<IdelState>(unit.Get());
    }
    return nullptr;
}

std::shared_ptr<IUnitState> UnitStateMashine::GetNextStateByCommand(CommandEnum command) {
    // Every state is made at the first command, which sends the unit off on its run, so
    // that no switch later in the run allocates.
    if (!statesMade) {
        // Not done in the constructor, because a virtual call from there would reach this class's
        // factory and never the warrior's override.
        statesMade = true;
        // The index doubles as the enum value, so i = 2 makes the GoToHome state. StateEnum must
        // stay numbered from 0 without gaps and match the array's size.
        for (size_t i = 0; i < keptStates.size(); ++i)
            keptStates[i] = GetNewUnitState(static_cast<StateEnum>(i));
    }
    StateEnum next = GetNextState(command);
    currentState = next;
    return keptStates[static_cast<size_t>(next)];
}

std::shared_ptr<IUnitState> UnitStateMashine::GetNewCurrentState() {
    // Bypasses keptStates, so the result is a different object from the one the unit is running.
    return GetNewUnitState(currentState);
}

} // namespace dh
