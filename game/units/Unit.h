#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/board/UnitParamsData.h"
#include "game/units/Backpack.h"
#include "game/units/IUnitState.h"
#include "game/units/UnitStateMashine.h"

#include <memory>
#include <string>

namespace dh {

class BackPackMono;
class Resurce;

// One character: a worker, a soldier or an enemy. The board creates the player's units,
// sets their level and parameters, and finds them under the pointer by a collider on
// the unit's node (or below it) on UNIT_LAYER, which the unit templates carry.
class Unit : public Component {
public:
    int level = 0;                                  // unit level, >= 0; set by the board
    std::string id;                                 // kind id, "1" to "4" for the player's units
    const UnitParamsData* unitParamsData = nullptr; // catalogue entry of this kind and level

    Resurce* GetResurce() const;
    void SetResurce(Resurce* value);
    int SideID() const { return sideID; }
    void SetSideID(int value) { sideID = value; }

    // Ends the current state, moves the machine on by `command` and starts the state it
    // names. The new state is current before it starts, so it may switch again from its
    // own StartState.
    void ChangeState(UnitStateMashine::CommandEnum command);

    // The current state's frame update and trigger contacts; nothing before the first run.
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

private:
    friend struct UnitInternals;

    Ref<Resurce> resurce; // the resource a worker works on, or none

public:
    std::unique_ptr<Backpack> backpack; // the carried load; none until start-up creates it

private:
    // Shared so that a state outlives a switch made from inside its own calls.
    std::shared_ptr<IUnitState> currentState; // none before the first run

public:
    Ref<BackPackMono> backPackMono; // the visible backpack slots, authored; may be none

private:
    std::unique_ptr<UnitStateMashine> unitStateMashine; // one per run
    int sideID = 0; // below 2 a player's worker, 2 a player's soldier, 3 an enemy; authored

public:
    bool isDead = false; // set once, when the unit dies
};

} // namespace dh
