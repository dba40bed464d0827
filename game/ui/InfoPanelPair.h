#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "game/ui/InfoPanel.h"

namespace dh {

// A panel and the scene node it follows.
struct InfoPanelPair {
    Ref<SceneNode> target;    // the followed node
    Ref<InfoPanel> infoPanel; // the panel
    bool isStatic = false;    // placed once, at creation, and never moved
};

} // namespace dh
