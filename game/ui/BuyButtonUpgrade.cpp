/*
 * Asks the board for the upgrade price on every call, storing nothing.
 */
#include "game/ui/BuyButtonUpgrade.h"

#include "game/board/MergeManager.h"

namespace dh {

int BuyButtonUpgrade::GetPrice() const {
    const MergeManager* board = MergeManager::Instance();
    return board ? board->GetPriceBoatUpgrade() : 0;
}

} // namespace dh
