#include "game/ui/TutorialManager.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/WidgetTweens.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/flow/SaveKeys.h"
#include "game/ui/MainUI.h"

#include <optional>
#include <string>
#include <utility>

namespace dh {

namespace {

constexpr std::string_view TAG = "tutorial";
constexpr std::string_view WOODCUTTER_KIND = "1";

Vec2 ScreenPoint(const Camera& camera, Vec3 world) {
    Vec3 p = camera.WorldToScreenPoint(world);
    return {p.x, p.y};
}

} // namespace

bool TutorialManager::HasStepLeftOnFirstLevel() {
    // A negative level is a damaged key that the level manager reads as the first level.
    return Prefs::GetInt(PREF_LEVEL) <= 0 && Prefs::GetInt(PREF_TUT_STEP) < STEP_COUNT;
}

void TutorialManager::OnCreate() {
    curStep = Prefs::GetInt(PREF_TUT_STEP);
    if (curStep < 0) {
        LogTagged(TAG, "stored step " + std::to_string(curStep) + " is below 0; the tutorial starts afresh");
        curStep = 0;
    }
    // A step event in the tenth of a second before the tutorial lets go stores a step
    // past the last. Registered with it, the tutorial would run no step and never let go,
    // and every later launch would keep the buttons hidden: that tutorial is over.
    if (curStep >= STEP_COUNT)
        return;
    SingletonMono<TutorialManager>::OnCreate();
    cam = Ref<Camera>(Camera::Main());
}

void TutorialManager::OnDisable() {
    Unregister();
}

void TutorialManager::OnDestroy() {
    Unregister();
}

void TutorialManager::ProcesStep() {
    const int step = StepWithAWayForward(curStep);
    Prefs::SetInt(PREF_TUT_STEP, step);
    curStep = step + 1;
    switch (step) {
    case 0:
        StartFirstLevel();
        break;
    case 1:
        ShowBuyButton();
        break;
    case 2:
        ShowMergeTutorial();
        break;
    case 3:
        HideMergeTutorial();
        break;
    case 4:
        EndTutorial();
        break;
    default:
        break;
    }
    Prefs::Save();
}

int TutorialManager::StepWithAWayForward(int step) const {
    // Step 2 shows no button and step 1 only the woodcutter's, so either would leave
    // nothing to press when the board cannot follow it: a kill after the purchase was
    // paid but before the board was saved leaves one unit, and a run may not pay for
    // the second woodcutter. Such a step gives way to the one before it; a run can
    // always be started.
    if (step == MERGE_STEP && !HasMergeablePair())
        step = BUY_STEP;
    if (step == BUY_STEP && !CanBuyWoodcutter())
        step = START_STEP;
    return step;
}

bool TutorialManager::HasMergeablePair() {
    const MergeManager* board = MergeManager::Instance();
    return board && board->MergeablePair();
}

bool TutorialManager::CanBuyWoodcutter() {
    const MergeManager* board = MergeManager::Instance();
    const MoneyManager* money = MoneyManager::Instance();
    if (!board || !money || !board->mergeData || !board->HaveFreeSpace())
        return false;
    const UnitParamsData* woodcutter = board->mergeData->GetUnitParamsData(WOODCUTTER_KIND, 0);
    return woodcutter && money->totalMoney >= woodcutter->price;
}

void TutorialManager::PrepareFirstLevel() {
    SetScreen(false, false, false);
}

void TutorialManager::StartFirstLevel() {
    SetScreen(true, false, false);
}

void TutorialManager::ShowBuyButton() {
    SetScreen(false, false, true);
}

void TutorialManager::ShowMergeTutorial() {
    SetScreen(false, false, false);
    StartPointer();
}

void TutorialManager::HideMergeTutorial() {
    Test();
    // Completed rather than killed, so the pointer ends on the second unit before it hides.
    pointerTween.Complete(false);
    SetScreen(true, false, false);
}

void TutorialManager::EndTutorial() {
    Invoke([this] { Unregister(); }, UNREGISTER_DELAY);
    SetScreen(true, true, true);
    if (MainUI* ui = MainUI::Instance())
        ui->ShowMinerButton(false);
}

void TutorialManager::Test() {
    MainUI* ui = MainUI::Instance();
    if (!ui)
        return;
    ui->ShowStartButton(false);
    ui->ShowBuyButtons(false);
    ui->ShowUpgradeBoatButton(false);
    ui->ShowBuyBoatButton(false);
    ui->ShowWoodmanButton(true);
}

void TutorialManager::SetScreen(bool start, bool upgrade, bool woodcutter) {
    HidePointer();
    MainUI* ui = MainUI::Instance();
    if (!ui)
        return;
    ui->ShowStartButton(start);
    ui->ShowBuyButtons(false);
    ui->ShowUpgradeBoatButton(upgrade);
    ui->ShowBuyBoatButton(false);
    ui->ShowWoodmanButton(woodcutter);
}

void TutorialManager::StartPointer() {
    const MergeManager* board = MergeManager::Instance();
    if (!board || !pointer)
        return;
    // The pair the player can merge: the step runs only while there is one.
    const std::optional<std::pair<Unit*, Unit*>> pair = board->MergeablePair();
    if (!pair)
        return;
    // At load the camera is enabled only after every registration: look again.
    if (!cam)
        cam = Ref<Camera>(Camera::Main());
    if (!cam)
        return;
    const Vec2 from = ScreenPoint(*cam, pair->first->Node().Position());
    const Vec2 to = ScreenPoint(*cam, pair->second->Node().Position());
    pointer->SetAnchoredPosition(from);
    pointer->Node().SetActive(true);
    pointerTween = AnchorPosTo(GetScene().System<Tweens>(), *pointer, to, POINTER_SECONDS).SetLoops(-1);
}

void TutorialManager::HidePointer() {
    if (pointer)
        pointer->Node().SetActive(false);
}

void TutorialManager::Unregister() {
    if (Instance() == this)
        SetInstance(nullptr);
}

} // namespace dh
