#include "game/ui/TutorialManager.h"

#include "engine/storage/Prefs.h"
#include "game/flow/SaveKeys.h"

namespace dh {

namespace {

constexpr int LAST_STEP = TutorialManager::STEP_COUNT - 1;
constexpr float UNREGISTER_DELAY = 0.1f; // seconds after the last step

} // namespace

void TutorialManager::OnCreate() {
    SingletonMono<TutorialManager>::OnCreate();
    curStep = Prefs::GetInt(PREF_TUT_STEP);
}

void TutorialManager::OnDisable() {
    Unregister();
}

void TutorialManager::OnDestroy() {
    Unregister();
}

void TutorialManager::ProcesStep() {
    Prefs::SetInt(PREF_TUT_STEP, curStep);
    int step = curStep++;
    if (step == LAST_STEP)
        EndTutorial();
    Prefs::Save();
}

void TutorialManager::PrepareFirstLevel() {}

void TutorialManager::EndTutorial() {
    Invoke([this] { Unregister(); }, UNREGISTER_DELAY);
}

void TutorialManager::Unregister() {
    if (Instance() == this)
        SetInstance(nullptr);
}

} // namespace dh
