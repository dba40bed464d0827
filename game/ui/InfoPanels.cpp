#include "game/ui/InfoPanels.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UnitPanel.h"

namespace dh {

UnitPanel* InfoPanels::UnitInfoPanel(SceneNode& target, Vec3 offset, bool isStatic) {
    SceneNode* parent = (isStatic ? staticParent : dynamicParent).Get();
    SceneNode& node = (parent ? *parent : Node()).CreateChild("UnitPanel " + target.Name());
    node.AddComponent<RectTransform>();
    UnitPanel& panel = node.AddComponent<UnitPanel>();
    panel.offset = offset;
    panel.text = node.AddComponent<Text>();
    return &panel;
}

} // namespace dh
