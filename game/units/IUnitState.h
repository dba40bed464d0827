#pragma once

namespace dh {

class Collider;
class Unit;

// One state of a unit's run. The machine keeps one object per state and hands it out again
// at every switch to that state; the unit starts it, runs its frame update and trigger
// contacts while it is current, and ends it when it switches away.
class IUnitState {
public:
    virtual ~IUnitState() = default;

    // The unit served; none once its object has been freed.
    virtual Unit* GetUnit() const = 0;
    virtual void SetUnit(Unit* value) = 0;
    // Once, right after the state has become the unit's current state. It starts over from
    // scratch, whatever an earlier start of the same object left behind, so that a reused
    // state behaves as a fresh one. It may switch the unit on at once; the switch then ends
    // this state before this call returns.
    virtual void StartState() = 0;
    // Once, when the unit switches away, before the next state is looked up.
    virtual void EndState() = 0;
    // Every frame while the state is current.
    virtual void UpdateState() = 0;
    virtual void TriggerEnterHandler(Collider& other) = 0;
    virtual void TriggerStayHandler(Collider& other) = 0;
};

} // namespace dh
