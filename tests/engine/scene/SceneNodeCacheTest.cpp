#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dh {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A grandparent, a parent and a child, each placed, turned and scaled.
struct Chain {
    SceneNode* top;
    SceneNode* middle;
    SceneNode* leaf;
};

Chain BuildChain(Scene& scene) {
    Chain c;
    c.top = &scene.CreateNode("top");
    c.middle = &c.top->CreateChild("middle");
    c.leaf = &c.middle->CreateChild("leaf");
    c.top->SetLocalPosition({3, 0, -2});
    c.top->SetLocalEulerAngles({0, 30, 0});
    c.top->SetLocalScale({2, 2, 2});
    c.middle->SetLocalPosition({0, 1, 4});
    c.middle->SetLocalEulerAngles({10, 0, 5});
    c.leaf->SetLocalPosition({1, 0, 0});
    c.leaf->SetLocalScale({1, 3, 1});
    return c;
}

// Local values copied node for node onto nodes that were never asked where they stand.
Chain Twin(Scene& scene, const Chain& of) {
    Chain c;
    c.top = &scene.CreateNode("twinTop");
    c.middle = &c.top->CreateChild("twinMiddle");
    c.leaf = &c.middle->CreateChild("twinLeaf");
    for (auto [from, to] : {std::pair{of.top, c.top}, {of.middle, c.middle}, {of.leaf, c.leaf}}) {
        to->SetLocalPosition(from->LocalPosition());
        to->SetLocalRotation(from->LocalRotation());
        to->SetLocalScale(from->LocalScale());
    }
    return c;
}

// The world placement a node reports after a change above or at it is the one a node
// with the same local values reports when asked for the first time: nothing stale.
TEST(SceneNodeCache, WorldPlacementFollowsEveryChangeUpTheChain) {
    struct Case {
        const char* change;
        std::function<void(Chain&)> apply;
    };
    const std::vector<Case> cases{
        {"grandparent moved",
         [](Chain& c) {
             c.top->SetLocalPosition({-5, 2, 1});
         }},
        {"grandparent turned",
         [](Chain& c) {
             c.top->SetLocalEulerAngles({0, 120, 0});
         }},
        {"grandparent scaled",
         [](Chain& c) {
             c.top->SetLocalScale({1, 0.5f, 1});
         }},
        {"parent placed in the world",
         [](Chain& c) {
             c.middle->SetPosition({7, 7, 7});
         }},
        {"parent turned in the world", [](Chain& c) { c.middle->SetRotation(Quat::Euler(0, -40, 0)); }},
        {"parent looks at a point",
         [](Chain& c) {
             c.middle->LookAt({0, 0, 20});
         }},
        {"leaf moved",
         [](Chain& c) {
             c.leaf->SetLocalPosition({0, 0, 9});
         }},
        {"leaf turned by its euler angles",
         [](Chain& c) {
             c.leaf->SetEulerAngles({0, 0, 45});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        Scene scene;
        Chain chain = BuildChain(scene);
        // Asked first, so that every node holds its world placement from before the change.
        (void)chain.leaf->Position();
        k.apply(chain);
        Chain twin = Twin(scene, chain);
        ExpectNear(chain.leaf->Position(), twin.leaf->Position());
        EXPECT_LT(Quat::Angle(chain.leaf->Rotation(), twin.leaf->Rotation()), 0.01f);
        ExpectNear(chain.leaf->LossyScale(), twin.leaf->LossyScale());
        ExpectNear(chain.middle->Position(), twin.middle->Position());
    }
}

TEST(SceneNodeCache, ANodeMovedToAnotherParentStandsUnderItsNewParent) {
    Scene scene;
    Chain chain = BuildChain(scene);
    SceneNode& raft = scene.CreateNode("raft");
    raft.SetPosition({-20, 0, 0});
    (void)chain.leaf->Position();

    // Its local values kept, the middle node and what hangs on it now stand on the raft
    // (not turned, not scaled), and go with it.
    chain.middle->SetParent(&raft, false);
    auto onRaft = [&] {
        return raft.Position() + chain.middle->LocalPosition() +
               chain.middle->LocalRotation() * chain.leaf->LocalPosition();
    };
    ExpectNear(chain.leaf->Position(), onRaft());
    raft.SetPosition({0, 0, 50});
    ExpectNear(chain.leaf->Position(), onRaft());

    // Keeping its world placement, the leaf stays where it was when its old parent moves on.
    Vec3 before = chain.leaf->Position();
    chain.leaf->SetParent(chain.top);
    chain.middle->SetLocalPosition({100, 0, 0});
    ExpectNear(chain.leaf->Position(), before);
}

// Scene order: depth first over the roots, parent before children, siblings in order.
TEST(SceneNodeOrder, ComesBeforeFollowsTheDepthFirstWalk) {
    Scene scene;
    SceneNode& first = scene.CreateNode("first");
    SceneNode& a = first.CreateChild("a");
    SceneNode& aLeaf = a.CreateChild("aLeaf");
    SceneNode& b = first.CreateChild("b");
    SceneNode& second = scene.CreateNode("second");
    SceneNode& lateUnderA = a.CreateChild("lateUnderA"); // made last, walked before b
    const std::vector<SceneNode*> walk{&first, &a, &aLeaf, &lateUnderA, &b, &second};
    for (size_t i = 0; i < walk.size(); ++i)
        for (size_t j = 0; j < walk.size(); ++j) {
            SCOPED_TRACE(walk[i]->Name() + " against " + walk[j]->Name());
            EXPECT_EQ(walk[i]->ComesBefore(*walk[j]), i < j);
        }
}

} // namespace
} // namespace dh
