/*
 * Applies one decision, clickable or not, to the colours and the button together, so the look
 * cannot disagree with the flag. The overload without arguments makes that decision from the money
 * and the subclass's GetPrice.
 */
#include "game/ui/BuyButtonMono.h"

#include "game/board/MoneyManager.h"

#include <string>

namespace dh {

void BuyButtonMono::SetInteractable(bool b) {
    const BuyButtonData& colors = b ? active : inactive;
    if (back)
        back->SetColor(colors.back);
    if (back2)
        back2->SetColor(colors.back2);
    if (buttonText)
        buttonText->SetColor(colors.buttonText);
    if (priceText)
        priceText->SetColor(colors.priceText);
    if (moneyIcon)
        moneyIcon->SetColor(colors.moneyIcon);
    if (icon)
        icon->SetColor(colors.icon);
    if (button)
        button->SetInteractable(b);
}

// With no money manager the balance is unknown, so the button is greyed out.
void BuyButtonMono::SetInteractable() {
    const MoneyManager* money = MoneyManager::Instance();
    SetInteractable(money && money->CanBuy(GetPrice()));
}

void BuyButtonMono::SetPrice() {
    if (priceText)
        priceText->SetText(std::to_string(GetPrice()));
}

} // namespace dh
