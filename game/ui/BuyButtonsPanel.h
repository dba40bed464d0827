#pragma once

#include "engine/event/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/BuyButtonBoat.h"
#include "game/ui/BuyButtonMono.h"
#include "game/ui/BuyButtonUnit.h"
#include "game/ui/BuyButtonUpgrade.h"

#include <string>
#include <string_view>
#include <vector>

namespace dh {

class MoneyManager;

// Owns the buy buttons of the board screen: which unit buttons are visible (the unlock
// rules by boat and level), which of the two boat buttons is visible, and which buttons
// can be pressed. It refreshes them at every change of money and whenever the board
// fills up or has room again. Being clickable is the
// only guard against buying what the player cannot pay for: the purchases themselves
// do not test the balance.
class BuyButtonsPanel : public Component {
public:
    std::vector<Ref<BuyButtonUnit>> buyButtonUnits; // one per unit kind
    Ref<BuyButtonBoat> buyButtonBoat;               // the next-boat button
    Ref<BuyButtonUpgrade> buyButtonUpgrade;         // the boat upgrade button
    std::vector<Ref<BuyButtonMono>>
        buyButtons; // the buttons that follow the board's free space; filled at start
    // Pictures (sprite names) on the next-boat button, by the current boat level clamped to 0..2.
    std::vector<std::string> unitBoats;
    Ref<Image> boatUnitImage; // the picture slot on the next-boat button

    // Second start-up phase: prices and colours of every button, then listens to money.
    void OnStart() override;
    // The board's room changes without the money changing (a merge, a unit's object
    // going, a cell opened): the unit buttons are checked again when it does.
    void OnUpdate() override;
    void OnDestroy() override;

    // Clickability of every button and the choice of boat button. A full board greys out
    // the unit buttons whatever the money; the boat buttons follow the money alone.
    void CheckButtons();
    // Shows (if its kind is unlocked) or hides the unit button of kind `id`: kind n needs
    // boat level n - 1, except the miner ("2"), which needs a finished level. An id no
    // button carries changes nothing.
    void ShowBuyButtonByID(std::string_view id, bool show);

private:
    void Init();
    void SetBoatButtons();

    Ref<MoneyManager> money; // whose change notification this panel listens to
    CallbackList<>::Id moneyListener{};
    bool hadFreeSpace = false; // the board had a free cell at the last check
};

} // namespace dh
