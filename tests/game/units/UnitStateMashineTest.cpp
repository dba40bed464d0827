/*
 * Drives the unit state machines at two levels. Worker and warrior machines are first tested
 * directly: a state is forced or reached by commands, and the next state, the log lines and the
 * class of the state object are compared with expected values. A ProbeMachine is then installed in
 * a real Unit, so that Unit::ChangeState runs probe states which write their starts, ends and
 * updates into one shared journal. The order of those journal lines is what the switch tests
 * compare. Commands sent to a unit have an effect here after a machine has been installed; the
 * final test sends one without that step.
 */
#include "game/units/UnitStateMashine.h"
#include "engine/log/Log.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "game/core/ConstParams.h"
#include "game/units/Unit.h"
#include "game/units/WariorStateMachine.h"
#include "game/units/states/AtackWariorState.h"
#include "game/units/states/ExtractionState.h"
#include "game/units/states/GoToHomeState.h"
#include "game/units/states/GoToHomeWariorState.h"
#include "game/units/states/GoToTargetState.h"
#include "game/units/states/GoToTargetWariorState.h"
#include "game/units/states/IdelState.h"

#include "game/units/UnitInternals.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace dh {
namespace {

using State = UnitStateMashine::StateEnum;
using Command = UnitStateMashine::CommandEnum;

// The spelling matters beyond the traces, because the table test compares these strings with the
// text the machine logs. A value outside the enum, such as the 9 and -1 cast in the factory test,
// falls through the switch and gives "?".
const char* Name(State s) {
    switch (s) {
    case State::GoToTarget:
        return "GoToTarget";
    case State::Extract:
        return "Extract";
    case State::GoToHome:
        return "GoToHome";
    case State::Idel:
        return "Idel";
    }
    return "?";
}

// This text forms the first line of the message expected for a pair without a row, so it has to
// match the machine's own spelling of the command.
const char* Name(Command c) {
    switch (c) {
    case Command::GoToTarget:
        return "GoToTarget";
    case Command::GoToTargetAfterTarget:
        return "GoToTargetAfterTarget";
    case Command::GoToTargetAfterExtract:
        return "GoToTargetAfterExtract";
    case Command::Extract:
        return "Extract";
    case Command::GoToHome:
        return "GoToHome";
    case Command::GoToHomeAfterTarget:
        return "GoToHomeAfterTarget";
    case Command::GoToHomeAfterExtract:
        return "GoToHomeAfterExtract";
    case Command::Idel:
        return "Idel";
    }
    return "?";
}

// Both arrays are kept by hand: an enumerator added to the machine but not here would go untested
// without a failure.
constexpr State ALL_STATES[] = {State::GoToTarget, State::Extract, State::GoToHome, State::Idel};
// Four states by eight commands give 32 pairs for a machine, of which 8 have a row in TABLE and 24
// must fall to Idel.
constexpr Command ALL_COMMANDS[] = {
    Command::GoToTarget, Command::GoToTargetAfterTarget, Command::GoToTargetAfterExtract, Command::Extract,
    Command::GoToHome,   Command::GoToHomeAfterTarget,   Command::GoToHomeAfterExtract,   Command::Idel};

// The eight rows every machine must carry; any other pair goes to Idel with a log line.
const std::map<std::pair<State, Command>, State> TABLE = {
    {{State::Idel, Command::GoToTarget}, State::GoToTarget},
    {{State::GoToTarget, Command::GoToTargetAfterTarget}, State::GoToTarget},
    {{State::GoToTarget, Command::Extract}, State::Extract},
    {{State::GoToTarget, Command::GoToHomeAfterTarget}, State::GoToHome},
    {{State::Extract, Command::GoToTargetAfterExtract}, State::GoToTarget},
    {{State::Extract, Command::GoToHomeAfterExtract}, State::GoToHome},
    {{State::GoToHome, Command::GoToTarget}, State::GoToTarget},
    {{State::GoToHome, Command::Idel}, State::Idel},
};

// Holds one scene per test and makes bare units in it, with no template behind them, so a test can
// pair a unit with whatever machine it wants.
class StateMachineTest : public ::testing::Test {
protected:
    // The side has to be set before a warrior machine builds its GoToHome state, since that choice
    // differs between soldiers and enemies. The scene owns the unit, and the caller gets a
    // reference.
    Unit& MakeUnit(int side) {
        Unit& unit = scene.CreateNode("unit").AddComponent<Unit>();
        unit.SetSideID(side);
        return unit;
    }

    // Being a base class member, the scene is constructed before the fields of a derived fixture,
    // which lets UnitSwitchTest call MakeUnit in a field initializer.
    Scene scene;
};

TEST_F(StateMachineTest, EveryPairOfStateAndCommandFollowsTheTableOrFallsToIdelWithALogLine) {
    // One unit serves all 64 combinations, because the state under test lives in the machine and a
    // new machine is built for each pair.
    Unit& unit = MakeUnit(0);
    // Most pairs have no row: their lines are checked below, not printed.
    SetLogToStderr(false);
    for (bool warrior : {false, true}) {
        for (State from : ALL_STATES) {
            for (Command command : ALL_COMMANDS) {
                SCOPED_TRACE(std::string(warrior ? "warrior " : "worker ") + Name(from) + " + " +
                             Name(command));
                std::unique_ptr<UnitStateMashine> machine = warrior
                                                                ? std::make_unique<WariorStateMachine>(&unit)
                                                                : std::make_unique<UnitStateMashine>(&unit);
                EXPECT_EQ(machine->currentState, State::Idel);
                // Writing the field directly puts the machine in any state without a chain of
                // commands, whose own log lines and transitions would have to be accounted for.
                machine->currentState = from;
                // The capture begins after the machine is built and lasts for one pair, so the
                // lines it holds belong to this single command.
                LogCapture log;
                machine->GetNextStateByCommand(command);
                auto row = TABLE.find({from, command});
                if (row != TABLE.end()) {
                    EXPECT_EQ(machine->currentState, row->second);
                    EXPECT_TRUE(log.Lines().empty());
                } else {
                    EXPECT_EQ(machine->currentState, State::Idel);
                    // Comparing the whole list demands exactly one message, naming the command
                    // first and then the state that was left, not the one entered. Extract issued
                    // in Idel, for example, must log "Extract", a newline and "Idel".
                    EXPECT_EQ(log.Lines(),
                              std::vector<std::string>{std::string(Name(command)) + "\n" + Name(from)});
                }
            }
        }
    }
    // The checks in the loop are EXPECT, not ASSERT, so a failed pair does not return early and
    // printing is turned back on for the tests that follow.
    SetLogToStderr(true);
}

TEST_F(StateMachineTest, FactoriesMakeTheStateClassOfEachMachineAndSide) {
    struct Case {
        bool warrior;
        int side;
        State state;
        // The exact class expected from the factory. type_index has no default constructor, so the
        // optional is what lets a row say that nothing is made.
        std::optional<std::type_index> made; // none: no object
    };
    const std::type_index IDEL = typeid(IdelState);
    const std::type_index HOME = typeid(GoToHomeState);
    const Case cases[] = {
        {false, 0, State::GoToTarget, typeid(GoToTargetState)},
        {false, 1, State::Extract, typeid(ExtractionState)},
        {false, 0, State::GoToHome, HOME},
        {false, 0, State::Idel, IDEL},
        {true, ConstParams::SOLDER_SIDE, State::GoToTarget, typeid(GoToTargetWariorState)},
        {true, ConstParams::ENEMY_SIDE, State::Extract, typeid(AtackWariorState)},
        // Only enemies walk home the warrior's way; the player's soldiers walk home as workers.
        {true, ConstParams::SOLDER_SIDE, State::GoToHome, HOME},
        {true, ConstParams::ENEMY_SIDE, State::GoToHome, typeid(GoToHomeWariorState)},
        {true, ConstParams::ENEMY_SIDE, State::Idel, IDEL},
        {false, 0, static_cast<State>(9), std::nullopt},
        {true, ConstParams::ENEMY_SIDE, static_cast<State>(-1), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.warrior ? "warrior " : "worker ") + Name(c.state) + " side " +
                     std::to_string(c.side));
        Unit& unit = MakeUnit(c.side);
        std::unique_ptr<UnitStateMashine> machine = c.warrior ? std::make_unique<WariorStateMachine>(&unit)
                                                              : std::make_unique<UnitStateMashine>(&unit);
        // Set directly because two rows use values outside the enum, which no transition in the
        // table leads to.
        machine->currentState = c.state;
        std::shared_ptr<IUnitState> state = machine->GetNewCurrentState();
        // Building the object must not move the machine, even when the value is unknown and the
        // result is null.
        EXPECT_EQ(machine->currentState, c.state);
        if (!c.made) {
            EXPECT_EQ(state, nullptr);
            continue;
        }
        // Must stop the test on null, because typeid on a dereferenced null pointer to a
        // polymorphic class throws std::bad_typeid.
        ASSERT_NE(state, nullptr);
        // typeid of the dereferenced object gives its dynamic class, so a class derived from the
        // expected one would fail here, where a dynamic_cast would let it pass.
        EXPECT_EQ(std::type_index(typeid(*state)), *c.made);
        EXPECT_EQ(state->GetUnit(), &unit);
        // The first object is still held by `state` during the comparison, so the second cannot
        // happen to reuse its address.
        EXPECT_NE(machine->GetNewCurrentState(), state) << "every call makes a fresh object";
    }
}

// Reaches GoToHome through commands rather than by setting the field, which checks that
// GetNextStateByCommand hands back the side's own class too.
TEST_F(StateMachineTest, TheWarriorMachineWalksASoldierAndAnEnemyHomeDifferently) {
    for (int side : {ConstParams::SOLDER_SIDE, ConstParams::ENEMY_SIDE}) {
        SCOPED_TRACE(side);
        Unit& unit = MakeUnit(side);
        WariorStateMachine machine(&unit);
        // A new machine is in Idel, whose single row is GoToTarget. Without this step
        // GoToHomeAfterTarget would have no row and the machine would stay in Idel.
        machine.GetNextStateByCommand(Command::GoToTarget);
        std::shared_ptr<IUnitState> home = machine.GetNextStateByCommand(Command::GoToHomeAfterTarget);
        EXPECT_EQ(machine.currentState, State::GoToHome);
        if (side == ConstParams::ENEMY_SIDE)
            EXPECT_NE(dynamic_cast<GoToHomeWariorState*>(home.get()), nullptr);
        else
            EXPECT_NE(dynamic_cast<GoToHomeState*>(home.get()), nullptr);
    }
}

// A state that writes what happens to it in a journal and may issue a command from its
// StartState or its UpdateState, as the real states do when they find nothing to do.
class ProbeState : public IUnitState {
public:
    ProbeState(Unit* unit_, std::string label_, std::vector<std::string>& journal_,
               std::optional<Command> onStart_, std::optional<Command> onUpdate_)
        : unit(unit_), label(std::move(label_)), journal(journal_), onStart(onStart_), onUpdate(onUpdate_) {}

    Unit* GetUnit() const override { return unit.Get(); }
    void SetUnit(Unit* value) override { unit = value; }
    // ChangeState runs inside this call, so everything the nested switch writes lands between
    // "start" and "start returns". The command is issued again at each start: a script that leads
    // straight back to the same state would recurse without end.
    void StartState() override {
        journal.push_back(label + " start");
        if (onStart)
            unit->ChangeState(*onStart);
        journal.push_back(label + " start returns");
    }
    void EndState() override { journal.push_back(label + " end"); }
    void UpdateState() override {
        journal.push_back(label + " update");
        if (onUpdate)
            unit->ChangeState(*onUpdate);
        // The state has been switched away by now; it must still be alive to say so.
        journal.push_back(label + " update returns");
    }
    void TriggerEnterHandler(Collider&) override {}
    void TriggerStayHandler(Collider&) override {}

private:
    // A reference to the unit, which does not own it; the unit belongs to the scene.
    Ref<Unit> unit;
    std::string label;
    // All probes of a test write to the fixture's one vector, which is what makes the order
    // between different objects visible. It has to outlive every call made on a probe.
    std::vector<std::string>& journal;
    std::optional<Command> onStart;
    std::optional<Command> onUpdate;
};

// The worker's table with probe states: each object is labelled with its state and a serial number.
class ProbeMachine : public UnitStateMashine {
public:
    // What the probe of one state does on its own; an empty field means that it issues no command
    // at that point.
    struct Script {
        std::optional<Command> onStart;
        std::optional<Command> onUpdate;
    };

    ProbeMachine(Unit* unit, std::vector<std::string>& journal_, std::map<State, Script> scripts_)
        : UnitStateMashine(unit), journal(journal_), scripts(std::move(scripts_)) {}

protected:
    // Replaces just the making of objects, so transitions and the keeping of states stay those of
    // the base machine. A state without a script gets a probe that only records.
    std::shared_ptr<IUnitState> GetNewUnitState(State state) override {
        Script script = scripts.count(state) ? scripts.at(state) : Script{};
        // The count is shared by all states and raised before use: the first object made is #1
        // whatever its state. It counts calls of this factory, not states started, so the journal
        // may skip numbers.
        std::string label = std::string(Name(state)) + "#" + std::to_string(++made);
        return std::make_shared<ProbeState>(unit.Get(), label, journal, script.onStart, script.onUpdate);
    }

private:
    std::vector<std::string>& journal;
    std::map<State, Script> scripts;
    int made = 0;
};

// Pairs a side 0 unit with a probe machine. Begin has to come before the first ChangeState, and
// scripts are fixed at that moment.
class UnitSwitchTest : public StateMachineTest {
protected:
    ProbeMachine& Begin(std::map<State, ProbeMachine::Script> scripts = {}) {
        auto machine = std::make_unique<ProbeMachine>(&unit, journal, std::move(scripts));
        // Taken before the move: only ownership passes to the unit, the object stays where it is,
        // so the reference holds until the unit's machine is replaced or destroyed.
        ProbeMachine& ref = *machine;
        UnitInternals::SetMachine(unit, std::move(machine));
        return ref;
    }

    Unit& unit = MakeUnit(0);
    std::vector<std::string> journal;
};

TEST_F(UnitSwitchTest, ACommandIssuedInsideStartStateEndsThatStateAndStartsTheNextAtOnce) {
    ProbeMachine& machine = Begin({{State::GoToTarget, {Command::GoToHomeAfterTarget, std::nullopt}}});
    unit.ChangeState(Command::GoToTarget);
    // The end of #1 stands before its "start returns", because the switch completes while
    // StartState is still on the stack. GoToHome is #3 since labels count factory calls, and
    // object #2 never starts.
    EXPECT_EQ(journal, (std::vector<std::string>{"GoToTarget#1 start", "GoToTarget#1 end", "GoToHome#3 start",
                                                 "GoToHome#3 start returns", "GoToTarget#1 start returns"}));
    EXPECT_EQ(machine.currentState, State::GoToHome);
    // The outer ChangeState resumes after the nested one has finished; this checks that it does
    // not put GoToTarget back as the unit's current state.
    auto* current = dynamic_cast<ProbeState*>(UnitInternals::CurrentState(unit));
    ASSERT_NE(current, nullptr);
    journal.clear();
    // Called directly, without a frame, so that the label it writes identifies which object the
    // unit now holds.
    current->UpdateState();
    EXPECT_EQ(journal.front(), "GoToHome#3 update");
}

TEST_F(UnitSwitchTest, ASwitchBackToAStateEndsAndStartsAgainTheObjectTheMachineKeptForIt) {
    ProbeMachine& machine = Begin();
    unit.ChangeState(Command::GoToTarget);
    // A raw pointer is enough for the comparisons below, as the machine is expected to keep this
    // object alive even while another state is current.
    IUnitState* first = UnitInternals::CurrentState(unit);
    unit.ChangeState(Command::GoToTargetAfterTarget);
    EXPECT_EQ(UnitInternals::CurrentState(unit), first);
    EXPECT_EQ(machine.currentState, State::GoToTarget);
    // The label stays #1 through both starts: the same object is ended and started again, so
    // fields of a state carry over unless its StartState resets them.
    EXPECT_EQ(journal, (std::vector<std::string>{"GoToTarget#1 start", "GoToTarget#1 start returns",
                                                 "GoToTarget#1 end", "GoToTarget#1 start",
                                                 "GoToTarget#1 start returns"}));
    unit.ChangeState(Command::Extract);
    unit.ChangeState(Command::GoToTargetAfterExtract);
    EXPECT_EQ(UnitInternals::CurrentState(unit), first) << "also after another state in between";
}

TEST_F(UnitSwitchTest, AnUnmatchedCommandStillEndsTheStateAndLeavesTheUnitInAFreshIdel) {
    ProbeMachine& machine = Begin();
    unit.ChangeState(Command::GoToTarget);
    unit.ChangeState(Command::Extract);
    // Drops the entries of the two valid switches, leaving those caused by the unmatched command.
    journal.clear();
    LogCapture log;
    // Extract has no row for Extract, so this is a fallback to Idel and not a restart of the
    // current state, unlike GoToTargetAfterTarget above.
    unit.ChangeState(Command::Extract);
    EXPECT_EQ(log.Count("Extract\nExtract"), 1);
    EXPECT_EQ(machine.currentState, State::Idel);
    EXPECT_EQ(journal, (std::vector<std::string>{"Extract#2 end", "Idel#4 start", "Idel#4 start returns"}));
}

TEST_F(UnitSwitchTest, AStateSwitchedAwayFromItsOwnFrameUpdateFinishesThatUpdate) {
    ProbeMachine& machine = Begin({{State::GoToTarget, {std::nullopt, Command::Extract}}});
    unit.ChangeState(Command::GoToTarget);
    journal.clear();
    // Two frames yield two updates in all: the one that switches away, and one of Extract. The new
    // state therefore gets no extra update from the switch itself.
    FixedStepRunner(scene).RunFrames(2);
    EXPECT_EQ(machine.currentState, State::Extract);
    EXPECT_EQ(journal, (std::vector<std::string>{"GoToTarget#1 update", "GoToTarget#1 end", "Extract#2 start",
                                                 "Extract#2 start returns", "GoToTarget#1 update returns",
                                                 "Extract#2 update", "Extract#2 update returns"}));
}

// Uses the base fixture, so no machine is installed. The command must leave the current state null
// and log a line, and the following frame must cope with that null state.
TEST_F(StateMachineTest, AUnitThatHasNotBegunARunIgnoresCommandsAndFrames) {
    Unit& unit = MakeUnit(0);
    LogCapture log;
    unit.ChangeState(Command::GoToTarget);
    FixedStepRunner(scene).RunFrames(1);
    EXPECT_EQ(UnitInternals::CurrentState(unit), nullptr);
    EXPECT_TRUE(log.Contains("[units]"));
}

} // namespace
} // namespace dh
