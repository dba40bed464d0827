#pragma once

#include "engine/scene/Ref.h"
#include "game/units/IUnitState.h"

#include <array>
#include <memory>
#include <vector>

namespace dh {

class Unit;

// The worker's command-driven state machine: a fixed table maps (current state, command)
// to the next state, and a factory makes the state object for it. One machine serves one
// unit for one run. The warrior machine shares the table and overrides the factory.
//
// The machine keeps the object it made for each state and hands the same one out whenever
// it returns to that state, since units switch many times a second in a fight; every state
// therefore starts over completely in its StartState.
class UnitStateMashine {
public:
    enum class StateEnum : int {
        GoToTarget = 0,
        Extract = 1,
        GoToHome = 2,
        Idel = 3,
    };

    enum class CommandEnum : int {
        GoToTarget = 0,
        GoToTargetAfterTarget = 1,
        GoToTargetAfterExtract = 2,
        Extract = 3,
        GoToHome = 4,
        GoToHomeAfterTarget = 5,
        GoToHomeAfterExtract = 6,
        Idel = 7,
    };

    // One row of the table.
    struct Transition {
        Transition(StateEnum currentState, StateEnum nextState, CommandEnum command)
            : currentState(currentState), nextState(nextState), command(command) {}

        StateEnum currentState;
        StateEnum nextState;
        CommandEnum command;
    };

    // Starts in Idel with the table built.
    explicit UnitStateMashine(Unit* unit);
    virtual ~UnitStateMashine() = default;
    UnitStateMashine(const UnitStateMashine&) = delete;
    UnitStateMashine& operator=(const UnitStateMashine&) = delete;

    // Looks up the successor of the current state under `command`, gives its state object
    // (all of them are made at the first command) and moves the machine there. The object
    // is none only for a state outside the enum.
    std::shared_ptr<IUnitState> GetNextStateByCommand(CommandEnum command);
    // A fresh object for the current state; the machine does not change.
    std::shared_ptr<IUnitState> GetNewCurrentState();

protected:
    // The class of state object the factory makes for `state`, given this machine's unit;
    // none for a value outside the enum.
    virtual std::shared_ptr<IUnitState> GetNewUnitState(StateEnum state);

    Ref<Unit> unit; // the unit served; every state object made is given it

public:
    StateEnum currentState = StateEnum::Idel; // names the kind of the unit's current state object

private:
    // The first row for (currentState, command); Idel, with a log line, when none matches.
    StateEnum GetNextState(CommandEnum command) const;

    std::vector<Transition> transitions;                   // built by the constructor, never changed
    std::array<std::shared_ptr<IUnitState>, 4> keptStates; // by StateEnum, made at the first command
    bool statesMade = false;
};

} // namespace dh
