#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "game/core/SingletonMono.h"
#include "game/ui/BuyButtonsPanel.h"

namespace dh {

// The controller of the game's screen: shows and hides the board window and the buy
// buttons for the board.
class MainUI : public SingletonMono<MainUI> {
public:
    static constexpr float CHECK_BUY_BUTTONS_DELAY = 0.05f; // seconds after ShowBuyButtons

    Ref<SceneNode> mergeWindow;           // the window of the merge phase
    Ref<BuyButtonsPanel> buyButtonsPanel; // the buy buttons

    // Without a registered tutorial the unit buttons follow the window.
    void ShowMergeWindow(bool show);
    // Every unit button, subject to its unlock rule; the panel checks them again shortly after.
    void ShowBuyButtons(bool b);
    void CheckBuyButtons();
};

} // namespace dh
