/*
 * Reads the next boat's price from the board on every call, storing nothing.
 */
#include "game/ui/BuyButtonBoat.h"

#include "game/board/MergeManager.h"

namespace dh {

int BuyButtonBoat::GetPrice() const {
    const MergeManager* board = MergeManager::Instance();
    return board ? board->GetPriceBoat() : 0;
}

} // namespace dh
