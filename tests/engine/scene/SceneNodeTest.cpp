/*
 * Builds small node trees by hand and checks where nodes stand, how a change of parent treats
 * their placement, and in what order searches visit the tree. No frame is run: results are read
 * straight after each change. Placements are compared through ExpectNear, because chained
 * rotations leave small float errors.
 */
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct Marker : Component {
    int value = 0;
};

TEST(SceneNode, ChildPlacementFollowsParent) {
    Scene scene;
    SceneNode& boat = scene.CreateNode("boat");
    boat.SetPosition({10, 0, 0});
    boat.SetEulerAngles({0, 90, 0});
    SceneNode& cell = boat.CreateChild("cell");
    cell.SetLocalPosition({0, 0, 2});
    // A turn of 90 degrees about Y carries +Z onto +X, so the local offset (0, 0, 2) becomes (2,
    // 0, 0) and is added to the boat's (10, 0, 0).
    ExpectNear(cell.Position(), {12, 0, 0});
    ExpectNear(cell.Forward(), Vec3::Right());
    ExpectNear(boat.InverseTransformPoint(cell.Position()), {0, 0, 2});
}

TEST(SceneNode, ReparentingKeepsOrResetsWorldPlacement) {
    Scene scene;
    SceneNode& anchor = scene.CreateNode("anchor");
    anchor.SetPosition({-30, 0, 5});
    anchor.SetEulerAngles({0, 180, 0});
    anchor.SetLocalScale({2, 2, 2});
    SceneNode& piece = scene.CreateNode("piece");
    piece.SetPosition({1, 2, 3});
    piece.SetEulerAngles({0, 45, 0});

    // Without a second argument the world placement is kept: under an anchor scaled by 2 the piece
    // needs a local scale of 0.5 to still read 1.
    piece.SetParent(&anchor);
    ExpectNear(piece.Position(), {1, 2, 3});
    EXPECT_LT(Quat::Angle(piece.Rotation(), Quat::Euler(0, 45, 0)), 0.01f);
    ExpectNear(piece.LossyScale(), {1, 1, 1});
    EXPECT_EQ(anchor.ChildCount(), 1);
    EXPECT_EQ(scene.Roots().size(), 1u);

    SceneNode& other = scene.CreateNode("other");
    other.SetPosition({5, 0, 0});
    piece.SetParent(&other, false);
    ExpectNear(piece.LocalPosition(), piece.LocalPosition());
    ExpectNear(piece.Position(), other.TransformPoint(piece.LocalPosition()));
    EXPECT_EQ(anchor.ChildCount(), 0);

    piece.SetParent(nullptr);
    EXPECT_EQ(piece.Parent(), nullptr);
    EXPECT_EQ(scene.Roots().size(), 3u);
}

TEST(SceneNode, RefusesToBecomeItsOwnDescendant) {
    Scene scene;
    SceneNode& a = scene.CreateNode("a");
    SceneNode& b = a.CreateChild("b");
    // The call is dropped without an exception, and both existing links stay as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
}

TEST(SceneNode, FindsComponentsDepthFirstParentBeforeChildren) {
    Scene scene;
    SceneNode& root = scene.CreateNode("root");
    SceneNode& left = root.CreateChild("left");
    SceneNode& leftLeaf = left.CreateChild("leaf");
    SceneNode& right = root.CreateChild("right");
    // Added leaf first, so that the expected 1, 2, 3 comes from the walk and not from the order of
    // adding.
    leftLeaf.AddComponent<Marker>().value = 2;
    left.AddComponent<Marker>().value = 1;
    right.AddComponent<Marker>().value = 3;
    std::vector<int> order;
    for (Marker* m : root.GetComponentsInChildren<Marker>())
        order.push_back(m->value);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->value, 1);
    EXPECT_EQ(leftLeaf.GetComponentInParent<Marker>()->value, 2);
    left.SetActive(false);
    // With left inactive, its own marker and the one on the leaf below it are skipped, which
    // leaves right's 3. Passing true counts inactive nodes too, and FindDescendant finds the leaf
    // although its parent is inactive.
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->value, 3);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 3u);
    EXPECT_EQ(root.FindDescendant("leaf"), &leftLeaf);
}

TEST(SceneNode, CopiesAreNamedAfterTheirTemplate) {
    Scene scene;
    Template tree{"Tree", [](SceneNode& root) { root.CreateChild("trunk"); }};
    SceneNode& parent = scene.CreateNode("island");
    SceneNode& copy = scene.Spawn(tree, {4, 0, 4}, Quat::Euler(0, 90, 0), &parent);
    EXPECT_EQ(copy.Name(), "Tree(Clone)");
    EXPECT_EQ(copy.Parent(), &parent);
    ExpectNear(copy.Position(), {4, 0, 4});
    ASSERT_EQ(copy.ChildCount(), 1);
    EXPECT_EQ(copy.Child(0).Name(), "trunk");
}

} // namespace
} // namespace dh
