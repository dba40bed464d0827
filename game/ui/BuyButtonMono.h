#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BuyButtonData.h"

namespace dh {

// A buy button on the board screen: its price, its colours and whether it can be
// pressed. The button's node being active is the button being visible. Any widget
// reference may be none; a missing widget is skipped.
class BuyButtonMono : public Component {
public:
    Ref<Button> button;     // the button itself
    Ref<Image> back;        // background
    Ref<Image> back2;       // second background
    Ref<Text> buttonText;   // caption
    Ref<Text> priceText;    // price
    Ref<Image> moneyIcon;   // money icon
    Ref<Image> icon;        // kind icon
    BuyButtonData active;   // colours while the button can be pressed
    BuyButtonData inactive; // colours while it cannot

    // What pressing the button would cost, money.
    virtual int GetPrice() const = 0;

    // Colours every present widget from `active` or `inactive`, then sets the clickable flag.
    void SetInteractable(bool b);
    // Clickable exactly when the money reaches the price.
    void SetInteractable();
    // Writes the price as a plain decimal number.
    void SetPrice();
};

} // namespace dh
