/*
 * Fires rays at colliders and checks what comes back: which collider, at what distance, at which
 * point and with which surface normal. A table of single shapes, each built in a scene of its own,
 * covers the geometry, and its expected values can be worked out by hand from the default sizes.
 * The other tests fill the fixture's scene and look at the query rules: distance limit,
 * nearest-first order, layer mask, trigger filter and which colliders take part. Apart from two
 * tests no frame is run, so queries must answer from the scene as it stands at the call.
 */
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dh {
namespace {

void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

class PhysicsRaycast : public ::testing::Test {
protected:
    // Returns the component so that a test can go on to set its shape; the node is reached through
    // Node().
    template <class T> T& Add(const std::string& name, Vec3 position, int layer = 0) {
        SceneNode& n = scene.CreateNode(name);
        n.SetPosition(position);
        n.SetLayer(layer);
        return n.AddComponent<T>();
    }
    // Keeps the order of the hits, so comparing the result with a list checks the sorting as well.
    std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits)
            out.push_back(h.collider->Node().Name());
        return out;
    }
    Physics& physics() { return scene.System<Physics>(); }

    Scene scene;
};

// One row of the table: how to build the scene, the ray to fire and what it should meet. The
// normal is not looked at when a miss is expected.
struct ShapeCase {
    std::string name;
    std::function<void(Scene&)> build; // one collider on a node named "target"
    Ray ray;
    std::optional<float> distance; // none: a miss
    Vec3 normal;
};

// The name matters: the table's loop expects a hit to be on a node called "target".
SceneNode& Target(Scene& s, Vec3 position) {
    SceneNode& n = s.CreateNode("target");
    n.SetPosition(position);
    return n;
}

// The expected numbers rest on the defaults: a ball of radius 0.5, a box of side 1 and a capsule
// of radius 0.5 and height 2 along y.
TEST_F(PhysicsRaycast, HitTablePerShape) {
    // Square root of 2, the distance from the middle of a 2 by 2 square to its corner; the turned
    // box needs it.
    const float r2 = 1.41421356f;
    const Ray alongZ({0, 0, 0}, {0, 0, 1});
    std::vector<ShapeCase> cases = {
        {"ball",
         [](Scene& s) {
             Target(s, {0, 0, 5}).AddComponent<SphereCollider>();
         },
         alongZ,
         4.5f,
         {0, 0, -1}},
        {"ball off centre",
         [](Scene& s) {
             // The ray passes 0.3 above the shifted centre, so it enters sqrt(0.25 - 0.09) = 0.4
             // before it: 5 - 0.4 = 4.6. The normal is (0, 0.3, -0.4) divided by the radius.
             Target(s, {0, 0, 5}).AddComponent<SphereCollider>().center = {0.3f, 0, 0};
         },
         Ray({0.3f, 0.3f, 0}, {0, 0, 1}),
         4.6f,
         {0, 0.6f, -0.8f}},
        {"ball missed",
         [](Scene& s) {
             // The ball reaches down to x = 0.1, so the ray along x = 0 just passes it.
             Target(s, {0.6f, 0, 5}).AddComponent<SphereCollider>();
         },
         alongZ,
         std::nullopt,
         {}},
        {"ball grows with the largest scale",
         [](Scene& s) {
             SceneNode& n = Target(s, {0, 0, 5});
             // A ball stays round and takes the largest factor: radius 0.5 * 3 = 1.5, so the hit
             // is at 3.5. Using the z factor of 2 would give 4.
             n.SetLocalScale({1, 3, 2});
             n.AddComponent<SphereCollider>();
         },
         alongZ,
         3.5f,
         {0, 0, -1}},
        {"ball under a scaled parent",
         [](Scene& s) {
             SceneNode& parent = s.CreateNode("parent");
             parent.SetLocalScale({2, 2, 2});
             SceneNode& n = parent.CreateChild("target");
             // Sets the world position, so the ball stands at z = 5 despite the parent's scale;
             // the scale does double the radius to 1.
             n.SetPosition({0, 0, 5});
             n.AddComponent<SphereCollider>();
         },
         alongZ,
         4.0f,
         {0, 0, -1}},
        {"box",
         [](Scene& s) {
             Target(s, {0, 0, 5}).AddComponent<BoxCollider>().size = {2, 2, 2};
         },
         alongZ,
         4.0f,
         {0, 0, -1}},
        {"box from the side",
         [](Scene& s) {
             Target(s, {0, 0, 5}).AddComponent<BoxCollider>().size = {2, 2, 2};
         },
         Ray({-10, 0.5f, 5.5f}, {1, 0, 0}),
         9.0f,
         {-1, 0, 0}},
        {"turned box",
         [](Scene& s) {
             SceneNode& n = Target(s, {0, 0, 5});
             // The box now turns an edge towards the ray. At x = 0 that edge is r2 in front of the
             // centre, and 0.5 to the side the face has receded by 0.5: 5 - 0.914 = 4.086.
             n.SetEulerAngles({0, 45, 0});
             n.AddComponent<BoxCollider>().size = {2, 2, 2};
         },
         Ray({0.5f, 0, 0}, {0, 0, 1}),
         5.0f - (r2 - 0.5f),
         {0.70711f, 0, -0.70711f}},
        {"scaled box",
         [](Scene& s) {
             SceneNode& n = Target(s, {0, 0, 5});
             // Unlike a ball, a box is scaled axis by axis: depth 1 * 4, half of it 2, so the
             // front face is at 3.
             n.SetLocalScale({1, 1, 4});
             n.AddComponent<BoxCollider>();
         },
         alongZ,
         3.0f,
         {0, 0, -1}},
        {"box above the ray",
         [](Scene& s) {
             // The lower face is at 1.2 - 1 = 0.2, above the ray.
             Target(s, {0, 1.2f, 5}).AddComponent<BoxCollider>().size = {2, 2, 2};
         },
         alongZ,
         std::nullopt,
         {}},
        {"upright capsule side",
         [](Scene& s) {
             Target(s, {0, 0, 5}).AddComponent<CapsuleCollider>();
         },
         alongZ,
         4.5f,
         {0, 0, -1}},
        {"upright capsule cap",
         [](Scene& s) {
             // At y = 0.8 the ray is past the straight part, which ends at 0.5, and meets the cap
             // 0.3 above its centre. That is the ball's sum again: 0.4 in front, so 4.6.
             Target(s, {0, 0, 5}).AddComponent<CapsuleCollider>();
         },
         Ray({0, 0.8f, 0}, {0, 0, 1}),
         4.6f,
         {0, 0.6f, -0.8f}},
        {"upright capsule from above",
         [](Scene& s) {
             Target(s, {0, 0, 5}).AddComponent<CapsuleCollider>();
         },
         Ray({0, 10, 5}, {0, -1, 0}),
         9.0f,
         {0, 1, 0}},
        {"capsule along x from above",
         [](Scene& s) {
             auto& c = Target(s, {0, 0, 5}).AddComponent<CapsuleCollider>();
             c.direction = CapsuleCollider::Direction::X;
             // The height includes the caps: 4 long with radius 0.5 leaves a straight part from
             // -1.5 to 1.5. The ray at x = 1.4 meets it at full radius, while an upright capsule
             // would be missed.
             c.height = 4;
         },
         Ray({1.4f, 10, 5}, {0, -1, 0}),
         9.5f,
         {0, 1, 0}},
        {"capsule turned on its side by its node",
         [](Scene& s) {
             SceneNode& n = Target(s, {0, 0, 5});
             // A quarter turn about z lays the height along x, so the near tip is at -2 and the
             // ray from -10 travels 8.
             n.SetEulerAngles({0, 0, 90});
             n.AddComponent<CapsuleCollider>().height = 4;
         },
         Ray({-10, 0, 5}, {1, 0, 0}),
         8.0f,
         {-1, 0, 0}},
        {"short capsule is a ball",
         [](Scene& s) {
             auto& c = Target(s, {0, 0, 5}).AddComponent<CapsuleCollider>();
             // Less than twice the radius, so no straight part is left; the shape must not shrink
             // below a ball of radius 0.5.
             c.height = 0.2f;
         },
         Ray({0, 10, 5}, {0, -1, 0}),
         9.5f,
         {0, 1, 0}},
    };
    for (const auto& c : cases) {
        Scene s;
        c.build(s);
        auto hit = s.System<Physics>().Raycast(c.ray, 100);
        // Stops the test on a mismatch, so below this line a hit and its expected distance are
        // either both there or both absent.
        ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.name;
        if (!hit)
            continue;
        EXPECT_EQ(hit->collider->Node().Name(), "target") << c.name;
        EXPECT_NEAR(hit->distance, *c.distance, 1e-3f) << c.name;
        ExpectNear(hit->point, c.ray.GetPoint(*c.distance), c.name + " point");
        ExpectNear(hit->normal, c.normal, c.name + " normal");
    }
}

TEST_F(PhysicsRaycast, DistanceLimitAndOriginInside) {
    Add<SphereCollider>("ball", {0, 0, 5});
    EXPECT_TRUE(physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), 4.5f)) << "a hit exactly at the limit counts";
    EXPECT_FALSE(physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), 4.4f));
    // A negative limit finds nothing, and does not turn the ray round.
    EXPECT_FALSE(physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), -1.0f));
    // A hit is where a ray enters a shape; starting inside, the far wall it leaves through does
    // not count.
    EXPECT_FALSE(physics().Raycast(Ray({0, 0, 5}, {0, 0, 1}), 100)) << "no surface to enter from inside";
    EXPECT_FALSE(physics().Raycast(Ray({0, 0, 6}, {0, 0, 1}), 100)) << "behind the origin";
}

TEST_F(PhysicsRaycast, RayWithoutDirectionHitsNothingAndSaysSo) {
    // Stands straight ahead along z, so a ray that fell back to some forward direction could be
    // seen to hit it.
    Add<SphereCollider>("ball", {0, 0, 0});
    LogCapture log;
    EXPECT_FALSE(physics().Raycast(Ray({0, 0, -5}, {0, 0, 0}), 100));
    EXPECT_TRUE(physics().RaycastAll(Ray({0, 0, -5}, {0, 0, 0}), 100).empty());
    EXPECT_TRUE(log.Contains("[physics]"));
}

// The board's drop ray: straight down from above the dragged unit through a unit and a cell.
TEST_F(PhysicsRaycast, AllHitsComeNearestFirstWhateverTheOrderTheyWereEnabled) {
    // Enabled from far to near, the reverse of the expected order. The tops lie at y = 0, 0.1 and
    // 2, so from y = 10 the distances are 10 for the deck, 9.9 for the cell and 8 for the unit.
    Add<BoxCollider>("deck", {0, -0.5f, 0}).size = {10, 1, 10};
    Add<BoxCollider>("cell", {0, 0.05f, 0}).size = {1, 0.1f, 1};
    Add<CapsuleCollider>("unit", {0, 1, 0}).isTrigger = true;
    Add<SphereCollider>("beside", {3, 1, 0});
    Ray down({0, 10, 0}, {0, -1, 0});
    auto hits = physics().RaycastAll(down, 100);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"unit", "cell", "deck"}));
    for (size_t i = 1; i < hits.size(); ++i)
        EXPECT_LE(hits[i - 1].distance, hits[i].distance);
    EXPECT_EQ(physics().Raycast(down, 100)->collider->Node().Name(), "unit");
    // The limit lies between the cell at 9.9 and the deck at 10.
    EXPECT_EQ(Names(physics().RaycastAll(down, 9.95f)), (std::vector<std::string>{"unit", "cell"}));
}

TEST_F(PhysicsRaycast, EqualDistancesKeepTheOrderCollidersWereEnabled) {
    // Box and ball both have their front at z = 4.5, so distance cannot decide between them.
    Add<BoxCollider>("first", {0, 0, 5});
    Add<SphereCollider>("second", {0, 0, 5}).radius = 0.5f;
    Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(physics().Raycast(ray, 100)->collider->Node().Name(), "first");
    EXPECT_EQ(Names(physics().RaycastAll(ray, 100)), (std::vector<std::string>{"first", "second"}));
}

TEST_F(PhysicsRaycast, LayerMaskAndTriggerFilter) {
    Add<SphereCollider>("layer0", {0, 0, 2}, 0);
    Add<SphereCollider>("layer3", {0, 0, 4}, 3);
    Add<SphereCollider>("layer31", {0, 0, 6}, 31);
    Add<SphereCollider>("trigger3", {0, 0, 8}, 3).isTrigger = true;
    Ray ray({0, 0, 0}, {0, 0, 1});
    struct MaskCase {
        LayerMask mask;
        QueryTriggers triggers;
        std::vector<std::string> hits;
    };
    // Layers 0 and 31 are the two ends of the mask. LayerBit(32), one past the end, must select
    // nothing rather than wrap round to layer 0.
    std::vector<MaskCase> cases = {
        {ALL_LAYERS, QueryTriggers::Collide, {"layer0", "layer3", "layer31", "trigger3"}},
        {ALL_LAYERS, QueryTriggers::Ignore, {"layer0", "layer3", "layer31"}},
        {LayerBit(3), QueryTriggers::Collide, {"layer3", "trigger3"}},
        {LayerBit(3), QueryTriggers::Ignore, {"layer3"}},
        {LayerBit(0) | LayerBit(31), QueryTriggers::Collide, {"layer0", "layer31"}},
        {LayerBit(31), QueryTriggers::Collide, {"layer31"}},
        {LayerBit(7), QueryTriggers::Collide, {}},
        {LayerBit(32), QueryTriggers::Collide, {}},
        {0, QueryTriggers::Collide, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names(physics().RaycastAll(ray, 100, c.mask, c.triggers)), c.hits) << "mask " << c.mask;
        // The single query has to agree with the head of the full list under the same mask and
        // filter, and be empty when the list is.
        auto first = physics().Raycast(ray, 100, c.mask, c.triggers);
        ASSERT_EQ(first.has_value(), !c.hits.empty()) << "mask " << c.mask;
        if (first) {
            EXPECT_EQ(first->collider->Node().Name(), c.hits.front());
        }
    }
}

TEST_F(PhysicsRaycast, OnlyCollidersTakingPartAreHit) {
    auto& disabled = Add<SphereCollider>("disabled", {0, 0, 2});
    auto& inactive = Add<SphereCollider>("inactive", {0, 0, 4});
    auto& destroyed = Add<SphereCollider>("destroyed", {0, 0, 6});
    Add<SphereCollider>("plain", {0, 0, 8});
    disabled.SetEnabled(false);
    inactive.Node().SetActive(false);
    // The destroyed collider must vanish from queries at once, though no frame has run since.
    Destroy(destroyed.Node());
    Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Names(physics().RaycastAll(ray, 100)), (std::vector<std::string>{"plain"}));

    disabled.SetEnabled(true);
    inactive.Node().SetActive(true);
    FixedStepRunner(scene).RunFrames(1);
    // Nearest first again, even though the first two were re-enabled after the plain one.
    EXPECT_EQ(Names(physics().RaycastAll(ray, 100)),
              (std::vector<std::string>{"disabled", "inactive", "plain"}));
}

TEST_F(PhysicsRaycast, SeesANodeWhereItStandsNowNotWhereItStoodAtTheLastStep) {
    auto& ball = Add<SphereCollider>("ball", {0, 0, 5});
    FixedStepRunner(scene).RunFrames(1);
    ball.Node().SetPosition({0, 0, 20});
    // No step has run since the move. From z = 20 the front is at 19.5; a volume left over from
    // the step would give 4.5.
    auto hit = physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 19.5f, 1e-4f);
}

} // namespace
} // namespace dh
