#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "game/core/SingletonMono.h"
#include "game/ui/BuyButtonsPanel.h"

#include <string>

namespace dh {

// The controller of the game's screen. It holds no game state: every on-screen button
// lands here and is passed on to the board, the island or the level manager, and the
// board, the island and the tutorial show and hide the screen's parts through here.
// Shown and hidden are the nodes' active flags.
class MainUI : public SingletonMono<MainUI> {
public:
    static constexpr float CHECK_BUY_BUTTONS_DELAY = 0.05f; // seconds after ShowBuyButtons

    Ref<SceneNode> mergeWindow;           // the window of the merge phase
    Ref<SceneNode> levelCompliteWindow;   // shown when the island is cleared; its button calls CompliteLevel
    Ref<SceneNode> startButton;           // its click calls StartExtraction
    Ref<SceneNode> buyBoatButton;         // the next-boat button, the panel's own
    Ref<SceneNode> upgradeBoatButton;     // the boat upgrade button, the panel's own
    Ref<SceneNode> restartWindow;         // shown when the level is lost; its button calls Restart
    Ref<BuyButtonsPanel> buyButtonsPanel; // the buy buttons

    // Button targets.
    // Hides the board window and sends the board's units ashore.
    void StartExtraction();
    // The unit buttons pass their kind id, "1" to "4".
    void BuyUnit(const std::string& id);
    void BuyBoat();
    void UpgradeBoat();
    // Records the level as finished and loads the next one; the window goes at once.
    void CompliteLevel();
    // Loads the same level again: nothing stored changes.
    void Restart();

    // Show (true) or hide (false).
    // Without a registered tutorial the unit buttons follow the window.
    void ShowMergeWindow(bool show);
    // Every unit button, subject to its unlock rule; the panel checks them again 0.05 s
    // after each call.
    void ShowBuyButtons(bool b);
    void ShowWoodmanButton(bool b);
    void ShowMinerButton(bool b);
    void ShowArmyButton(bool b);
    void ShowArmyGunButton(bool b);
    void ShowStartButton(bool b);
    void ShowBuyBoatButton(bool b);
    void ShowUpgradeBoatButton(bool b);
    void LevelComplite();
    void ShowRestart();
    void CheckBuyButtons();

private:
    void ShowBuyButton(std::string_view id, bool b);
};

} // namespace dh
