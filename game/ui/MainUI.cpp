#include "game/ui/MainUI.h"

#include "game/ui/TutorialManager.h"

namespace dh {

void MainUI::ShowMergeWindow(bool show) {
    if (!TutorialManager::Instance())
        ShowBuyButtons(show);
    if (mergeWindow)
        mergeWindow->SetActive(show);
}

void MainUI::ShowBuyButtons(bool b) {
    if (buyButtonsPanel)
        for (std::string_view id : {"1", "2", "3", "4"})
            buyButtonsPanel->ShowBuyButtonByID(id, b);
    Invoke([this] { CheckBuyButtons(); }, CHECK_BUY_BUTTONS_DELAY);
}

void MainUI::CheckBuyButtons() {
    if (buyButtonsPanel)
        buyButtonsPanel->CheckButtons();
}

} // namespace dh
