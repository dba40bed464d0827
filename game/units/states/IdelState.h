#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Ref.h"
#include "game/units/IUnitState.h"

#include <vector>

namespace dh {

// The end of a run: the unit stands still until the next run begins; a unit at home
// whose model still shows its run is told again to stop.
class IdelState : public IUnitState {
public:
    // Frames between two looks at the playing clips.
    static constexpr int CHECK_FRAMES = 10;

    explicit IdelState(Unit* unit);

    Unit* GetUnit() const override;
    void SetUnit(Unit* value) override;
    void StartState() override;
    void EndState() override;
    void UpdateState() override;
    void TriggerEnterHandler(Collider& other) override;
    void TriggerStayHandler(Collider& other) override;

private:
    // For a unit at home: "Stop" once for each playing clip named "run".
    void SetStopTrigger();

    Ref<Unit> unit;                 // the unit served
    int counter = 0;                // frames since the last look at the playing clips
    std::vector<PlayingClip> clips; // of the last look, kept for its room
};

} // namespace dh
