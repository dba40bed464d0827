/*
 * Both public creators go through one function template, which spawns the panel, places it and
 * records the pair. Late in each frame the list is first swept of pairs that lost their node or
 * panel, and then the moving panels are projected again. That order matters, because the placing
 * code uses the target and the panel without checking them.
 */
#include "game/ui/InfoPanels.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace dh {

namespace {

// A pair whose panel went with its owner is as gone as one whose node went.
bool IsGone(const InfoPanelPair& pair) {
    return !pair.target || !pair.infoPanel;
}

} // namespace

void InfoPanels::OnStart() {
    cam = Camera::Main();
}

void InfoPanels::OnLateUpdate() {
    // In a frame where nothing is gone, this check spares rebuilding the list.
    if (std::any_of(infoPanels.begin(), infoPanels.end(), IsGone))
        Clear();
    for (const InfoPanelPair& pair : infoPanels)
        if (!pair.isStatic)
            SetPosToPair(pair);
}

template <class T> T* InfoPanels::Create(const Template& tpl, SceneNode& target, Vec3 offset, bool isStatic) {
    // Without the matching container the panel goes under this component's own node.
    SceneNode* parent = isStatic ? staticParent.Get() : dynamicParent.Get();
    SceneNode& node = GetScene().Spawn(tpl, parent ? parent : &Node());
    T* panel = node.GetComponent<T>();
    if (!panel) {
        LogTagged("screen", "info panel template \"" + tpl.name + "\" has no panel on its root");
        Destroy(node);
        return nullptr;
    }
    // Must be set before SetPosToPair, which reads it from the panel. For a static panel that call
    // is the only placement it gets.
    panel->offset = offset;
    InfoPanelPair pair{Ref<SceneNode>(target), Ref<InfoPanel>(panel), isStatic};
    SetPosToPair(pair);
    infoPanels.push_back(pair);
    return panel;
}

InfoPanel* InfoPanels::InitInfoPanel(SceneNode& target, Vec3 offset, bool isStatic) {
    return Create<InfoPanel>(prefab, target, offset, isStatic);
}

UnitPanel* InfoPanels::UnitInfoPanel(SceneNode& target, Vec3 offset, bool isStatic) {
    return Create<UnitPanel>(prefabUnit, target, offset, isStatic);
}

void InfoPanels::SetPosToPair(const InfoPanelPair& item) {
    // The camera may not have been enabled yet when the first panel comes.
    if (!cam)
        cam = Camera::Main();
    if (!cam || !item.infoPanel->rectTransform)
        return;
    Vec3 screen = cam->WorldToScreenPoint(item.target->Position() + item.infoPanel->offset);
    item.infoPanel->rectTransform->SetAnchoredPosition({screen.x, screen.y});
}

// Keeps whole pairs in their order. If only the followed node went, the panel still exists and is
// destroyed here; if the panel went, there is just the pair to drop.
void InfoPanels::Clear() {
    std::vector<InfoPanelPair> kept;
    for (const InfoPanelPair& pair : infoPanels) {
        if (!IsGone(pair))
            kept.push_back(pair);
        else if (pair.infoPanel)
            Destroy(pair.infoPanel->Node());
    }
    infoPanels = std::move(kept);
}

} // namespace dh
