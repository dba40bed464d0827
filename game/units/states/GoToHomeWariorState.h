#pragma once

#include "engine/scene/Ref.h"
#include "game/units/IUnitState.h"

namespace dh {

// An enemy walks back to where it stood when the run began.
class GoToHomeWariorState : public IUnitState {
public:
    static constexpr float GLIDE_SECONDS = 0.3f; // the last glide onto its place and the turn with it

    explicit GoToHomeWariorState(Unit* unit);

    Unit* GetUnit() const override;
    void SetUnit(Unit* value) override;
    void StartState() override;
    void EndState() override;
    // At the end of its path the enemy stops, is done, settles onto its place and idles.
    void UpdateState() override;
    void TriggerEnterHandler(Collider& other) override;
    void TriggerStayHandler(Collider& other) override;

private:
    Ref<Unit> unit;                           // the unit served
    float destinationReachedTreshold = 0.05f; // arrival: path length left, world units
};

} // namespace dh
