/*
 * Finds the movers under the "Decorations" node by name and hangs primitive meshes on them, so
 * each shape travels with its mover's node. DressDecorations picks a builder for each child, and
 * the builders take their meshes from CachedMesh under fixed keys, which lets all gulls share one
 * set of meshes. Each call adds new parts, so it should run once for a scene.
 */
#include "game/scene/looks/DecorationLook.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"
#include "game/scene/looks/LookParts.h"
#include "game/scene/looks/Palette.h"

namespace dh {

namespace {

// A gull with its body along its own z and its wings spread a little upward.
void DressGull(SceneNode& gull, Vec3 facing) {
    SceneNode& body = gull.CreateChild("look");
    // The facing goes on a child node, which leaves the gull's own rotation free for whatever
    // moves it.
    body.SetLocalEulerAngles(facing);
    AddPart(body, "body", CachedMesh("gull/body", [] {
                return MakeRoundedBox({0.32f, 0.26f, 0.9f}, 0.12f, 2, palette::GULL);
            }));
    AddPart(body, "beak", CachedMesh("gull/beak", [] { return MakeCone(0.07f, 0.22f, 8, palette::BEAK); }),
            {0.0f, 0.0f, 0.5f}, {90.0f, 0.0f, 0.0f});
    SharedMesh wing = CachedMesh("gull/wing", [] { return MakeBox({1.2f, 0.05f, 0.38f}, palette::GULL); });
    SharedMesh tip = CachedMesh("gull/tip", [] {
        return MakeBox({0.35f, 0.06f, 0.3f}, palette::GULL_WINGTIP);
    });
    for (float side : {-1.0f, 1.0f}) {
        // The roll has the sign of the side, so both wings rise outward by 14 degrees. The tip
        // hangs on the wing's node and inherits that tilt; it overlaps the wing's end by 0.075 and
        // reaches 0.275 beyond it.
        MeshRenderer& w = AddPart(body, "wing", wing, {side * 0.7f, 0.1f, 0.0f}, {0.0f, 0.0f, side * 14.0f});
        AddPart(w.Node(), "tip", tip, {side * 0.7f, 0.0f, -0.03f});
    }
}

void DressBuoy(SceneNode& buoy) {
    AddPart(buoy, "float",
            CachedMesh("buoy/float", [] { return MakeCylinder(0.38f, 0.9f, 16, palette::BUOY); }),
            {0.0f, 0.45f, 0.0f});
    // Slightly wider than the float, 0.4 against 0.38, so the band's surface stands clear of it.
    AddPart(buoy, "band",
            CachedMesh("buoy/band", [] { return MakeCylinder(0.4f, 0.22f, 16, palette::BUOY_BAND); }),
            {0.0f, 0.55f, 0.0f});
    AddPart(buoy, "top", CachedMesh("buoy/top", [] { return MakeCone(0.28f, 0.5f, 12, palette::BUOY); }),
            {0.0f, 0.9f, 0.0f});
    AddPart(buoy, "light", CachedMesh("buoy/light", [] { return MakeSphere(0.1f, 2, palette::BEAK); }),
            {0.0f, 1.2f, 0.0f});
}

void DressCrest(SceneNode& crest) {
    AddPart(crest, "foam", CachedMesh("crest/foam", [] {
                return MakeRoundedBox({1.8f, 0.1f, 0.3f}, 0.05f, 2, palette::FOAM);
            }));
    AddPart(crest, "spray",
            CachedMesh("crest/spray",
                       [] {
                           return MakeRoundedBox({0.9f, 0.08f, 0.2f}, 0.04f, 2, palette::FOAM);
                       }),
            {0.5f, 0.03f, 0.3f});
}

} // namespace

void DressDecorations(Scene& scene) {
    SceneNode* root = scene.FindNode("Decorations");
    if (!root)
        return;
    for (const auto& child : root->Children()) {
        SceneNode& node = *child;
        if (node.Name() == "GullCircle") {
            // The circle node gets no shape itself; its children are the gulls.
            for (const auto& gull : node.Children())
                DressGull(*gull, {0.0f, 0.0f, -8.0f}); // banked into the turn
        } else if (node.Name() == "Gull") {
            DressGull(node, {0.0f, 90.0f, 0.0f}); // nose along the glide across the bay
        } else if (node.Name() == "Buoy") {
            DressBuoy(node);
        } else if (node.Name() == "WaveCrest") {
            DressCrest(node);
        }
    }
}

} // namespace dh
