#pragma once

#include "game/core/SingletonMono.h"

namespace dh {

// The first-play guidance: five steps, one per step event of the board. While it is
// registered the board reports its events here and the screen defers to it. The step
// index survives restarts under "tutStep"; the screens of each step come with the
// tutorial's own screen work.
class TutorialManager : public SingletonMono<TutorialManager> {
public:
    static constexpr int STEP_COUNT = 5;

    int curStep = 0; // index of the next step to run, >= 0

    // Registration, then the stored step.
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The step event: the board calls it when a merge phase opens, after every attempt to
    // buy a unit and at every attempt to merge. Stores the step being started, runs it and
    // flushes the store.
    void ProcesStep();
    // Called by the board once its units are restored or the starter unit is placed.
    void PrepareFirstLevel();
    // The tutorial alone decides the boat buttons while it is registered.
    bool CanShowBoatButtons() const { return false; }

private:
    void EndTutorial();
    void Unregister();
};

} // namespace dh
