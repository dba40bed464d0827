/*
 * Swaps the price for the full-board line every frame by asking the board directly; without a
 * board the price shows.
 */
#include "game/ui/BuyButtonReason.h"

#include "game/board/MergeManager.h"

namespace dh {

void BuyButtonReason::OnLateUpdate() {
    if (!boardFull)
        return;
    const MergeManager* board = MergeManager::Instance();
    const bool full = board && !board->HaveFreeSpace();
    boardFull->Node().SetActive(full);
    if (priceGroup)
        priceGroup->SetActive(!full);
}

} // namespace dh
