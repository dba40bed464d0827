/*
 * Passes the capture amount to the registered money manager, or logs and grants nothing without
 * one.
 */
#include "game/capture/MoneyForVideo.h"

#include "engine/log/Log.h"
#include "game/board/MoneyManager.h"

namespace dh {

void MoneyForVideo::OnStart() {
    if (MoneyManager* money = MoneyManager::Instance())
        money->Sell(MONEY);
    else
        LogTagged("capture", "no money manager; no money granted");
}

} // namespace dh
