/*
 * Checks which renderers CollectMeshDraws turns into draws and what it copies into them. One crate
 * under a scaled parent should pass, while five siblings each break a single condition.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

TEST(CollectMeshDraws, TakesEnabledRenderersOnActiveNodesAtTheirWorldPlacement) {
    Scene scene;
    auto box = std::make_shared<const Mesh>(MakeBox({1, 1, 1}));
    SceneNode& boat = scene.CreateNode("boat");
    boat.SetPosition({10, 0, 0});
    boat.SetLocalScale({2, 2, 2});
    SceneNode& crate = boat.CreateChild("crate");
    crate.SetLocalPosition({1, 0, 0});
    auto& shown = crate.AddComponent<MeshRenderer>();
    shown.mesh = box;
    shown.color = Color::Hex(0xff0000);
    shown.opacity = 3; // more than opaque is opaque
    shown.castsBlobShadow = true;

    // Each extra node starts out drawable with the same box, and the tweak then takes away one
    // requirement, so a second draw in the list would point at the condition that was missed.
    auto add = [&](const char* name, auto tweak) {
        auto& r = scene.CreateNode(name).AddComponent<MeshRenderer>();
        r.mesh = box;
        tweak(r);
    };
    add("disabled", [](MeshRenderer& r) { r.SetEnabled(false); });
    add("inactive", [](MeshRenderer& r) { r.Node().SetActive(false); });
    add("no mesh", [](MeshRenderer& r) { r.mesh.reset(); });
    add("empty mesh", [](MeshRenderer& r) { r.mesh = std::make_shared<const Mesh>(); });
    add("invisible", [](MeshRenderer& r) { r.opacity = 0; });

    std::vector<MeshDraw> draws;
    CollectMeshDraws(scene, draws);
    ASSERT_EQ(draws.size(), 1u);
    const MeshDraw& d = draws[0];
    EXPECT_EQ(d.mesh, box);
    EXPECT_EQ(d.color, Color::Hex(0xff0000));
    EXPECT_EQ(d.opacity, 1.0f);
    EXPECT_TRUE(d.castsBlobShadow);
    // The parent's scale reaches the child's offset and its size.
    Vec3 corner = d.world.MultiplyPoint3x4({0.5f, 0.5f, 0.5f});
    // The crate's centre lies at 10 + 2 * 1 = 12, and the box's half side of 0.5 doubles to 1,
    // which gives 13.
    EXPECT_NEAR(corner.x, 13.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-4f);
}

} // namespace
} // namespace dh
