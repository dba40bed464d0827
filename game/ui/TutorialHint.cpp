#include "game/ui/TutorialHint.h"

#include "game/ui/MainUI.h"
#include "game/ui/TutorialManager.h"

namespace dh {

void TutorialHint::OnLateUpdate() {
    if (!text || !panel)
        return;
    const TutorialManager* tutorial = TutorialManager::Instance();
    const MainUI* ui = MainUI::Instance();
    const bool boardOpen = ui && ui->mergeWindow && ui->mergeWindow->ActiveInHierarchy();
    // curStep counts the steps run: the one on screen is the one before it.
    const int onScreen = tutorial ? tutorial->curStep - 1 : -1;
    const bool shown = boardOpen && onScreen >= 0 && static_cast<size_t>(onScreen) < lines.size() &&
                       !lines[static_cast<size_t>(onScreen)].empty();
    panel->SetActive(shown);
    // Set only when it changes: a copy each frame would cost the frame an allocation.
    if (shown && text->GetText() != lines[static_cast<size_t>(onScreen)])
        text->SetText(lines[static_cast<size_t>(onScreen)]);
}

} // namespace dh
