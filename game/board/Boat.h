#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "game/board/GridItem.h"

#include <vector>

namespace dh {

// The boat on whose deck the board lives: its cells in board order, of which the first
// `upgradeStep` are open. The number of open cells is kept under "Upgrade" and carries
// over to the next boat.
class Boat : public Component {
public:
    Ref<SceneNode> boxForResurces;        // where unloaded resource pieces fly to
    std::vector<Ref<GridItem>> gridItems; // the cells in board order; the index is the grid index
    Ref<SceneNode> boatTr;                // the boat's model node
    int level = 0;                        // boat level, 0 for the first boat; templates are found by it
    int price = 0;                        // money to buy this boat, >= 0
    int priceUpgrade = 0;                 // money to open one more cell on this boat, >= 0
    int minCountGriditems = 0;            // cells open without any upgrade, >= 0
    int upgradeStep = 0;                  // cells open now: those with an index below it

    SceneNode* BoxForResurces() const { return boxForResurces.Get(); }
    const std::vector<Ref<GridItem>>& GridItems() const { return gridItems; }
    SceneNode* BoatTr() const { return boatTr.Get(); }
    int Level() const { return level; }
    int Price() const { return price; }
    int PriceUpgrade() const { return priceUpgrade; }

    // Opens as many cells as the stored "Upgrade" or the boat's minimum, whichever is more.
    void Init();
    bool CanUpgrade() const;
    // Opens one more cell and stores the count under "Upgrade", flushed at once.
    void Upgrade();
    // Takes the cells among the boat's active descendants, depth first, parent before children.
    void Fill();

private:
    void ApplyUpgradeStep();
};

} // namespace dh
