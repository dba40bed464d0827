/*
 * Shows a ring under the board's selected unit: one node per scene reads the selection each late
 * update, then hides its children or moves itself to the unit.
 */
#include "game/scene/looks/SelectionLook.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"
#include "game/board/MergeManager.h"
#include "game/scene/looks/LookParts.h"

#include <cmath>

namespace dh {

void SelectionLook::OnLateUpdate() {
    const MergeManager* board = MergeManager::Instance();
    const Unit* unit = board ? board->selectedUnit.Get() : nullptr;
    // Only the children are switched; this node stays active so its own update can show them
    // again.
    for (const auto& child : Node().Children())
        child->SetActive(unit != nullptr);
    if (!unit)
        return;
    Node().SetPosition(unit->Node().Position() + Vec3{0, 0.06f, 0});
    // Three breaths a second, the width swinging between 0.92 and 1.08.
    float pulse =
        1.0f + 0.08f * std::sin(static_cast<float>(GetScene().Clock().time) * 2.0f * PI * PULSE_PER_SECOND);
    Node().SetLocalScale(Vec3{pulse, 1.0f, pulse});
}

void AddSelectionLook(Scene& scene) {
    SceneNode& node = scene.CreateNode("SelectionRing");
    node.AddComponent<SelectionLook>();
    SharedMesh ring = CachedMesh("selection ring", [] {
        Mesh m = MakeCylinder(0.78f, 0.04f, 24, Color::Hex(0xfff3a0));
        // Slightly thicker than the pale disc, so its darker middle shows and leaves a 0.16 rim.
        m.Append(MakeCylinder(0.62f, 0.05f, 24, Color::Hex(0xffd23a)), Mat4::Identity());
        return m;
    });
    MeshRenderer& r = AddPart(node, "Ring", ring);
    r.opacity = 0.85f;
    r.Node().SetActive(false);
}

} // namespace dh
