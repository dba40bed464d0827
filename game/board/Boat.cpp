/*
 * Keeps the first `upgradeStep` cells active and the others inactive, and stores that count in the
 * preferences.
 */
#include "game/board/Boat.h"

#include "engine/storage/Prefs.h"
#include "game/flow/SaveKeys.h"

#include <algorithm>

namespace dh {

void Boat::Init() {
    upgradeStep = std::max(minCountGriditems, Prefs::GetInt(PREF_UPGRADE));
    ApplyUpgradeStep();
}

bool Boat::CanUpgrade() const {
    return upgradeStep < static_cast<int>(gridItems.size());
}

void Boat::Upgrade() {
    ++upgradeStep;
    ApplyUpgradeStep();
    Prefs::SetInt(PREF_UPGRADE, upgradeStep);
    Prefs::Save();
}

// Must run while all cells are active: closed ones would not be found and would drop out of the
// grid indices.
void Boat::Fill() {
    gridItems.clear();
    for (GridItem* cell : Node().GetComponentsInChildren<GridItem>())
        gridItems.emplace_back(cell);
}

void Boat::ApplyUpgradeStep() {
    for (size_t i = 0; i < gridItems.size(); ++i)
        if (GridItem* cell = gridItems[i].Get())
            cell->Node().SetActive(static_cast<int>(i) < upgradeStep);
}

} // namespace dh
