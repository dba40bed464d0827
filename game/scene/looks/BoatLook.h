#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"

#include <vector>

namespace dh {

struct BoatDefinition;

// Shows a padlock over every closed cell of a boat: the boat closes a cell by
// deactivating its node, which hides whatever hangs below it, so the locks hang
// elsewhere and follow the cells each frame.
class LockedCellLook : public Component {
public:
    struct Lock {
        Ref<SceneNode> cell;    // the cell's node
        Ref<SceneNode> padlock; // shown while the cell is closed
    };
    std::vector<Lock> locks;

    void OnStart() override { Sync(); }
    void OnLateUpdate() override { Sync(); }
    void Sync();
};

// The look of a boat template's copy: a red and white hull with a rounded bow at -x, a
// wooden deck with a rail at `deckHeight` above the boat's origin (where the units'
// feet are: one board height offset above the cells), a mast with a flag, a light tile
// on every cell, a padlock on closed cells, and the crate at the resource box.
void DressBoat(SceneNode& root, const BoatDefinition& boat, float deckHeight);

} // namespace dh
