#pragma once

#include "engine/anim/Animator.h"
#include "engine/math/Vec3.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/board/UnitParamsData.h"
#include "game/units/Backpack.h"
#include "game/units/IHealth.h"
#include "game/units/IUnitState.h"
#include "game/units/UnitStateMashine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

class BackPackMono;
class Object;
class Resurce;
class UnitAnimationEventHandler;
class UnitPanel;

// One character: a worker, a soldier or an enemy. The board creates the player's units,
// sets their level and parameters, and finds them under the pointer by a collider on
// the unit's node (or below it) on UNIT_LAYER, which the unit templates carry. The
// island sends every unit off on a run with Init; from then on the unit's state machine
// drives it, one state at a time, until it stands at home again or dies.
class Unit : public Component, public IHealth {
public:
    // Animation contract of the unit models.
    static constexpr std::string_view TRIGGER_RUN = "Run";
    static constexpr std::string_view TRIGGER_STOP = "Stop";
    static constexpr std::string_view TRIGGER_CHOP = "Chop";
    static constexpr std::string_view TRIGGER_DEAD = "Dead";
    static constexpr std::string_view FLOAT_SPEED_RUN = "SpeedRun";
    static constexpr std::string_view FLOAT_SPEED_CHOP = "SpeedChop";
    static constexpr std::string_view CLIP_RUN = "run";

    // A death: the body lies still, then sinks out of sight and is removed.
    static constexpr float SINK_DELAY = 2.5f;   // seconds from the death to the start of the sink
    static constexpr float SINK_SECONDS = 2.0f; // length of the sink
    static constexpr float SINK_DEPTH = 3.0f;   // world units below the place of death

    // The load label of a worker stands this high over the unit's origin, world units.
    static constexpr float PANEL_HEIGHT = 1.7f;
    static constexpr float PANEL_HEIGHT_PER_LEVEL = 0.2f;

    int level = 0;                                  // unit level, >= 0; set by the board
    std::string id;                                 // kind id, "1" to "4" for the player's units
    const UnitParamsData* unitParamsData = nullptr; // catalogue entry of this kind and level
    Ref<NavAgent> navigationAgent;                  // walks the unit on a run; off on the board; authored
    Vec3 startPos;                                  // home: where the unit stood when its run began

private:
    friend struct UnitInternals;

    Ref<Resurce> resurce; // the resource a worker works on, or none

public:
    std::unique_ptr<Backpack> backpack; // the carried load; none until start-up creates it

private:
    // Shared with the machine that keeps it, so that a state outlives a switch made from
    // inside its own calls and a new machine made by Init while it still runs.
    std::shared_ptr<IUnitState> currentState; // none before the first run

public:
    Ref<UnitPanel> infoPanel; // the load label over a worker; authored or made at start-up; may be none
    Ref<Animator> animator;   // the model's animation controller, authored
    bool done = false;        // the unit has finished the current run and stands at home

private:
    // Authored animation speeds; the animator's speed parameters are always 1 (InitAnimator).
    float speedRunAnim = 1.0f;
    float speedChopAnim = 1.0f;

public:
    Ref<UnitAnimationEventHandler> animationEventHandler; // hears the model's chop event, authored
    Ref<BackPackMono> backPackMono;                       // the visible backpack slots, authored; may be none

private:
    std::unique_ptr<UnitStateMashine> unitStateMashine; // one per run
    int sideID = 0;      // below 2 a player's worker, 2 a player's soldier, 3 an enemy; authored
    float health = 0.0f; // set from the catalogue at start-up; not clamped, may fall below 0
    int damage = 0;      // health taken from the target by each blow, >= 0; authored

public:
    bool isDead = false;                      // set once, when the unit dies
    std::vector<Ref<Collider>> collidersTool; // the tool's colliders, on only while harvesting; authored
    bool rangeWarior = false;                 // fights at range: three times the melee reach; authored

    int SideID() const { return sideID; }
    void SetSideID(int value) { sideID = value; }
    float Health() const override { return health; }
    void SetHealth(float value) override { health = value; }
    int Damage() const { return damage; }
    void SetDamage(int value) { damage = value; }
    Resurce* GetResurce() const;
    void SetResurce(Resurce* value);

    // Start-up: the load label for a worker, the backpack of the catalogue's capacity,
    // full health. Health is set only here, so damage carries over from run to run.
    void OnStart() override;
    // Prepares the unit for a run and sends it off: a fresh state machine of the kind its
    // side needs, any move of its node still under way finished, home where the unit then
    // stands, the agent on at the unit's speed, and the first command.
    void Init();
    void InitAnimator();
    // Ends the current state, moves the machine on by `command` and starts the state it
    // names. The new state is current before it starts, so it may switch again from its
    // own StartState.
    void ChangeState(UnitStateMashine::CommandEnum command);
    // The load label shows "load/capacity".
    void UpdateBackPack();
    // At the boat: the pieces fly to the boat's box, the load is sold at once and emptied.
    void ClearBackPack();

    void TakeDamage(float damage) override;
    void RestoreHealth(float increaseHealth) override;
    // Leaves the island's lists, falls, stops where it stands, lets the island check the
    // run, and sinks out of sight 2.5 s later, to be removed 4.5 s after the death. The
    // current state keeps running until then.
    void Death() override;

    // The current state's frame update and trigger contacts; nothing before the first run.
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    // The chop handler a harvest or an attack left points at this unit's state.
    void OnDestroy() override;

    // The state the unit is in, and its machine; none before the first run.
    IUnitState* CurrentState() const { return currentState.get(); }
    const UnitStateMashine* StateMashine() const { return unitStateMashine.get(); }

    // Identity is the engine object's: equal to a live object with the same instance id;
    // never to none or to an object that has been freed.
    uint64_t GetHashCode() const { return InstanceId(); }
    bool Equals(const Ref<Object>& other) const;
    std::string ToString() const;

private:
    void EnableAgent();
};

} // namespace dh
