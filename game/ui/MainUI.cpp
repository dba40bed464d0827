#include "game/ui/MainUI.h"

#include "game/island/Level.h"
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

void MainUI::StartExtraction() {
    if (mergeWindow)
        mergeWindow->SetActive(false);
    if (Level* level = Level::Instance())
        level->StartResourceExtraction();
}

void MainUI::LevelComplite() {
    if (levelCompliteWindow)
        levelCompliteWindow->SetActive(true);
}

void MainUI::ShowRestart() {
    if (restartWindow)
        restartWindow->SetActive(true);
}

} // namespace dh
