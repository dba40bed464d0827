/*
 * Collects what the screen shows into one JSON object, read afresh on each call from the active
 * scene and the registered instances. Buttons and windows are keyed by node name, so of two
 * buttons with the same name only the later one found is kept.
 */
#include "game/scene/ScreenState.h"

#include "engine/scene/Scene.h"
#include "engine/storage/Json.h"
#include "engine/ui/Button.h"
#include "game/board/MoneyManager.h"
#include "game/ui/BuyButtonMono.h"
#include "game/ui/MainUI.h"
#include "game/ui/TutorialManager.h"

namespace dh {

namespace {

Json Buttons(const Scene& scene) {
    Json buttons = Json::object();
    for (const Button* button : scene.FindComponents<Button>(true)) {
        Json entry = Json::object();
        entry["visible"] = button->Node().ActiveInHierarchy();
        entry["clickable"] = button->IsClickable();
        const BuyButtonMono* buy = button->Node().GetComponent<BuyButtonMono>();
        // Null both for a button without a BuyButtonMono and for one whose priceText is unset.
        entry["price"] = buy && buy->priceText ? Json(buy->priceText->GetText()) : Json(nullptr);
        buttons[button->Node().Name()] = entry;
    }
    return buttons;
}

Json Windows(const MainUI* ui) {
    Json windows = Json::object();
    // Without a screen controller the object is empty; likewise an unset window has no key at all,
    // rather than false.
    if (!ui)
        return windows;
    for (const Ref<SceneNode>& window : {ui->mergeWindow, ui->levelCompliteWindow, ui->restartWindow})
        if (window)
            windows[window->Name()] = window->ActiveInHierarchy();
    return windows;
}

} // namespace

Json ScreenState() {
    Json state = Json::object();
    const Scene* scene = Scene::Active();
    state["buttons"] = scene ? Buttons(*scene) : Json::object();
    state["windows"] = Windows(MainUI::Instance());
    const MoneyManager* money = MoneyManager::Instance();
    state["moneyText"] = money && money->moneyText ? Json(money->moneyText->GetText()) : Json(nullptr);
    const TutorialManager* tutorial = TutorialManager::Instance();
    state["tutorialStep"] = tutorial ? Json(tutorial->curStep) : Json(nullptr);
    return state;
}

} // namespace dh
