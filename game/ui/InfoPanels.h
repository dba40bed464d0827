#pragma once

#include "engine/math/Vec3.h"
#include "engine/physics/Camera.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/Template.h"
#include "game/core/SingletonMono.h"
#include "game/ui/InfoPanel.h"
#include "game/ui/InfoPanelPair.h"
#include "game/ui/UnitPanel.h"

#include <vector>

namespace dh {

// Creates the panels that hang over scene objects, keeps each paired with the node it
// follows, places the moving ones every frame by projecting their point with the main
// camera, and removes a panel in the frame it notices that its node is gone. Both
// containers map anchored positions one to one onto screen pixels from the lower-left.
class InfoPanels : public SingletonMono<InfoPanels> {
public:
    Ref<Camera> cam;              // the main camera, taken at the second phase (or at the first panel)
    Template prefab;              // bar panels: an InfoPanel on the root
    Template prefabUnit;          // unit panels: a UnitPanel on the root
    Ref<SceneNode> dynamicParent; // container of the moving panels
    Ref<SceneNode> staticParent;  // container of the fixed panels
    std::vector<InfoPanelPair> infoPanels; // live panels in creation order

    void OnStart() override;
    // After the frame's movement, so that panels sit where their nodes are drawn.
    void OnLateUpdate() override;

    // A bar panel following `target`, placed at once; none (logged) when the template has no panel.
    InfoPanel* InitInfoPanel(SceneNode& target, Vec3 offset, bool isStatic);
    // A unit panel, likewise.
    UnitPanel* UnitInfoPanel(SceneNode& target, Vec3 offset, bool isStatic);

private:
    template <class T> T* Create(const Template& tpl, SceneNode& target, Vec3 offset, bool isStatic);
    void SetPosToPair(const InfoPanelPair& item);
    void Clear();
};

} // namespace dh
