#pragma once

#include "engine/physics/Camera.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SingletonMono.h"

namespace dh {

// The first-play guidance: five steps, one per step event of the board. It only picks
// which buttons of the main screen show and moves a hand pointer; it never blocks input.
// While it is registered the board reports its events here, the screen shows no unit
// buttons by itself and the buy panel leaves the boat buttons alone. The index of the
// step last started is kept under "tutStep", so a restart resumes that step.
class TutorialManager : public SingletonMono<TutorialManager> {
public:
    static constexpr int STEP_COUNT = 5;
    static constexpr float POINTER_SECONDS =
        1.0f; // one pass of the pointer from the first unit to the second
    static constexpr float UNREGISTER_DELAY = 0.1f; // seconds after the last step

    // The hand pointer, on a canvas of one unit per screen pixel and anchored at the
    // lower-left corner, so its anchored position is a screen point. Hidden except
    // during step 2. Authored.
    Ref<RectTransform> pointer;
    Ref<Camera> cam; // the main camera, looked up at registration
    int curStep = 0; // index of the next step to run, >= 0

    // The steps are written for the first level: a scene carries the tutorial only while
    // the stored level is the first and a step is still to run. Built into later levels it
    // would run its last step again at every load, hiding the buttons those levels offer.
    static bool HasStepLeftOnFirstLevel();

    // The stored step (0 when there is none, or a bad one below 0), then registration,
    // unless the stored step is past the last: that tutorial is over.
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The step event: the board calls it when a merge phase opens, after every attempt to
    // buy a unit and at every attempt to merge. Stores the step being started, runs it
    // (none once all five have run) and flushes the store. A step the board cannot follow
    // gives way to one it can.
    void ProcesStep();
    // Called by the board once its units are restored or the starter unit is placed:
    // nothing to press while the boat comes in.
    void PrepareFirstLevel();
    // Steps 0 to 3; step 4 is EndTutorial.
    // Start button only.
    void StartFirstLevel();
    // Woodcutter button only.
    void ShowBuyButton();
    // No button; the pointer moves from one unit to another it can merge with: the first
    // such pair of the board.
    void ShowMergeTutorial();
    // Start button only; the pointer stops and hides.
    void HideMergeTutorial();
    // While registered, the tutorial alone decides whether the boat buttons show.
    bool CanShowBoatButtons() const { return false; }

private:
    static constexpr int START_STEP = 0;
    static constexpr int BUY_STEP = 1;
    static constexpr int MERGE_STEP = 2;

    // The step to run for the one due: the merge step needs two units that can merge, the
    // buy step a woodcutter the player can pay for and a free cell; otherwise the step
    // before runs, down to the start step.
    int StepWithAWayForward(int step) const;
    static bool HasMergeablePair();
    static bool CanBuyWoodcutter();
    // Start, woodcutter and upgrade buttons; the registration ends shortly after.
    void EndTutorial();
    // Woodcutter button only, everything else hidden.
    void Test();
    // The screen of one step, in the order the screen is told: start, every unit button
    // off, upgrade, next boat off, woodcutter. Hides the pointer first.
    void SetScreen(bool start, bool upgrade, bool woodcutter);
    void StartPointer();
    void HidePointer();
    void Unregister();

    Tween pointerTween; // the pointer's endless move, or none
};

} // namespace dh
