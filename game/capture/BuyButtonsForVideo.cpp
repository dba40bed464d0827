/*
 * Asks the main screen once, at start, to show its buy buttons, or logs its absence.
 */
#include "game/capture/BuyButtonsForVideo.h"

#include "engine/log/Log.h"
#include "game/ui/MainUI.h"

namespace dh {

void BuyButtonsForVideo::OnStart() {
    if (MainUI* ui = MainUI::Instance())
        ui->ShowBuyButtons(true);
    else
        LogTagged("capture", "no screen; no buy button shown");
}

} // namespace dh
