/*
 * On each update, upgrades the board's current boat until CanUpgrade refuses; without a board or
 * boat it does nothing.
 */
#include "game/capture/BoatsForVideo.h"

#include "game/board/Boat.h"
#include "game/board/MergeManager.h"

namespace dh {

void BoatsForVideo::OnUpdate() {
    const MergeManager* board = MergeManager::Instance();
    Boat* boat = board ? board->CurrentBoat() : nullptr;
    while (boat && boat->CanUpgrade())
        boat->Upgrade();
}

} // namespace dh
