#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "game/core/SingletonMono.h"

namespace dh {

class UnitPanel;

// Makes the labels that float over units. A first form: it creates a panel under the
// container of moving or of fixed panels; placing panels over their nodes every frame
// comes with the info panels' own work.
class InfoPanels : public SingletonMono<InfoPanels> {
public:
    Ref<SceneNode> dynamicParent; // screen container of moving panels; the manager's node when none
    Ref<SceneNode> staticParent;  // screen container of fixed panels; the manager's node when none

    // A unit label for `target`, marking the point `offset` above it.
    UnitPanel* UnitInfoPanel(SceneNode& target, Vec3 offset, bool isStatic);
};

} // namespace dh
