/*
 * Walks agents over small baked meshes with fixed steps and checks where they are, how fast they
 * move and when they stop. The usual order is to add surfaces, bake, place a node, give it an
 * agent, set a destination and run frames; one test creates the agent before the bake to cover
 * waiting for a mesh. The agent moves its own node, so the tests read the node's position as the
 * outcome and also write to it, as a tween or teleport would. The runner advances the scene, so
 * movement is checked between runs of frames.
 */
#include "engine/nav/NavAgent.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dh {
namespace {

// Ignores height, so spacing and arrival are measured on the ground plane alone.
float PlanDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class NavAgentWalk : public ::testing::Test {
  protected:
    // Ground 20 x 20 at the origin with a 4 x 2 hole in the middle (x -2..2, z -1..1).
    void SetUp() override {
        SceneNode& root = scene.CreateNode("Island");
        // The surface is added before Bake is called, so that the bake has an area to work from.
        root.AddComponent<NavSurface>().AddPolygon({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                                   {{{-2, 0, -1}, {2, 0, -1}, {2, 0, 1}, {-2, 0, 1}}});
        root.AddComponent<NavMeshBuilder>().Bake();
    }

    NavAgent& Agent(Vec3 at, const char* name = "Unit") {
        SceneNode& n = scene.CreateNode(name);
        // The position is set before the agent is added, so the agent begins at its intended start
        // and not at the node's default place.
        n.SetPosition(at);
        return n.AddComponent<NavAgent>();
    }

    // The search radius is only 1e-3, so a point that is off the edge or above the ground by more
    // than that counts as off the mesh.
    bool OnMesh(Vec3 p) { return scene.System<Navigation>().SamplePosition(p, 1e-3f).has_value(); }

    // Declared before the runner, which is built from it: members are constructed in this order
    // and destroyed in reverse.
    Scene scene;
    FixedStepRunner runner{scene};
};

TEST_F(NavAgentWalk, ReachesTheDestinationAndRemainingDistanceFallsToZero) {
    NavAgent& agent = Agent({0, 0, -6});
    ASSERT_TRUE(agent.SetDestination({0, 0, 6}));
    EXPECT_TRUE(agent.HasPath());
    // The path is ready when SetDestination returns, so its length can be read before any frame
    // has run.
    EXPECT_FALSE(agent.PathPending());
    // Known at once: the way round the hole, via (+-2, -1) and (+-2, 1).
    float around = 2.0f * std::sqrt(4.0f + 25.0f) + 2.0f;
    // Each slanted leg spans 2 in x and 5 in z, from (0, -6) to (2, -1) for example, which is
    // sqrt(29), about 5.385. Two of those and the 2 along the hole's side make about 12.77.
    EXPECT_NEAR(agent.RemainingDistance(), around, 1e-3f);

    float last = agent.RemainingDistance();
    int frames = 0;
    // The frame cap ends the loop if the agent gets stuck; the exact zero check below then fails
    // instead of the test hanging.
    while (agent.RemainingDistance() > 0.0f && frames < 600) {
        runner.RunFrames(1);
        ++frames;
        // The small slack absorbs rounding. Apart from that, the remaining distance may never grow
        // from one frame to the next.
        EXPECT_LE(agent.RemainingDistance(), last + 1e-4f);
        last = agent.RemainingDistance();
        ASSERT_TRUE(OnMesh(agent.Node().Position())) << "frame " << frames;
    }
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_LT(Vec3::Distance(agent.Node().Position(), {0, 0, 6}), 1e-3f);
    EXPECT_FALSE(agent.IsWalking());
    EXPECT_EQ(agent.Velocity(), Vec3{});
    // It cannot have been quicker than the top speed allows.
    EXPECT_GE(static_cast<float>(frames) * runner.Step(), around / agent.speed);
}

TEST_F(NavAgentWalk, SpeedsUpAndBrakesWithinItsAccelerationWithoutOvershooting) {
    NavAgent& agent = Agent({-8, 0, 5});
    agent.speed = 4.0f;
    agent.acceleration = 6.0f;
    // The line z = 5 runs clear of the hole, so this is a straight walk of 16. Reaching speed 4 at
    // 6 per second squared takes about 1.33 units, and braking takes as much, which leaves room to
    // hold the top speed in between.
    agent.SetDestination({8, 0, 5});
    float dt = runner.Step();
    float previousSpeed = 0.0f, topSpeed = 0.0f, furthest = -8.0f;
    Vec3 last = agent.Node().Position();
    for (int i = 0; i < 400; ++i) {
        runner.RunFrames(1);
        Vec3 now = agent.Node().Position();
        // Speed is taken from how far the node really moved, not from Velocity(), so a jump in
        // position shows up even if the reported velocity looks smooth.
        float v = Vec3::Distance(now, last) / dt;
        last = now;
        // The absolute difference covers both speeding up and braking. The first frame is compared
        // with a speed of zero, so the start is limited too.
        EXPECT_LE(std::fabs(v - previousSpeed), agent.acceleration * dt + 1e-3f) << "frame " << i;
        previousSpeed = v;
        topSpeed = std::max(topSpeed, v);
        furthest = std::max(furthest, now.x);
    }
    EXPECT_NEAR(topSpeed, 4.0f, 1e-3f);
    // The furthest x over the whole run is checked because an agent that overshot and came back
    // would still pass the check of its final position.
    EXPECT_LE(furthest, 8.0f + 1e-4f);
    EXPECT_NEAR(agent.Node().Position().x, 8.0f, 1e-3f);
}

TEST_F(NavAgentWalk, TurnsTowardWhereItWalksNoFasterThanItsAngularSpeed) {
    NavAgent& agent = Agent({-8, 0, 5});
    agent.angularSpeed = 90.0f;
    agent.Node().SetRotation(Quat::Identity()); // facing +z; it will walk toward +x
    agent.SetDestination({8, 0, 5});
    Quat before = agent.Node().Rotation();
    runner.RunFrames(1);
    // The needed turn is a full 90 degrees, so the first frame must use its whole allowance,
    // angularSpeed times the step.
    EXPECT_NEAR(Quat::Angle(before, agent.Node().Rotation()), 90.0f * runner.Step(), 0.05f);
    // At 90 degrees per second the turn takes one second; the extra half second leaves a margin.
    runner.RunSeconds(1.5f);
    EXPECT_GT(Vec3::Dot(agent.Node().Forward(), Vec3::Right()), 0.999f);
}

TEST_F(NavAgentWalk, DestinationAtItsOwnPositionStopsItThereAtOnce) {
    NavAgent& agent = Agent({-8, 0, 5});
    agent.SetDestination({8, 0, 5});
    runner.RunSeconds(1.0f);
    // Guards the rest of the test, which proves nothing unless the agent is moving when it gets
    // the new destination.
    ASSERT_TRUE(agent.IsWalking());
    Vec3 here = agent.Node().Position();
    EXPECT_TRUE(agent.SetDestination(here));
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    // Checked before another frame runs: speed is dropped inside SetDestination, with no braking
    // distance. The 30 frames that follow show that it doesn't coast on.
    EXPECT_EQ(agent.Velocity(), Vec3{});
    runner.RunFrames(30);
    EXPECT_LT(Vec3::Distance(agent.Node().Position(), here), 1e-4f);
}

TEST_F(NavAgentWalk, StoppingDistanceEndsTheWalkShortOfTheEnd) {
    NavAgent& agent = Agent({-8, 0, 5});
    agent.stoppingDistance = 1.5f;
    agent.SetDestination({8, 0, 5});
    runner.RunSeconds(8.0f);
    EXPECT_FALSE(agent.IsWalking());
    // The walk ends 1.5 before x = 8, hence 6.5. The remaining distance stays at that 1.5 and does
    // not fall to zero, so code waiting for arrival has to allow for stoppingDistance.
    EXPECT_NEAR(agent.Node().Position().x, 6.5f, 0.01f);
    EXPECT_NEAR(agent.RemainingDistance(), 1.5f, 0.01f);
}

TEST_F(NavAgentWalk, StoppedAgentStandsStillAndLetsOthersMoveItsNode) {
    NavAgent& agent = Agent({-8, 0, 5});
    agent.SetDestination({8, 0, 5});
    runner.RunSeconds(1.0f);
    agent.SetStopped(true);
    // Read right after stopping and compared exactly later, so not even one braking step is
    // allowed.
    Vec3 here = agent.Node().Position();
    runner.RunFrames(10);
    EXPECT_EQ(agent.Node().Position(), here);
    EXPECT_EQ(agent.Velocity(), Vec3{});

    // A new destination does not start it; a sinking tween is not undone.
    agent.SetDestination({8, 0, -5});
    agent.Node().SetPosition(here + Vec3{0, -3, 0});
    runner.RunFrames(10);
    EXPECT_EQ(agent.Node().Position(), (here + Vec3{0, -3, 0}));
    EXPECT_TRUE(agent.IsStopped());

    // Started again, it climbs back onto the mesh and walks on.
    agent.SetStopped(false);
    runner.RunFrames(1);
    // A single frame brings the node back up from y = -3, so the return to the mesh is a snap and
    // not a gradual climb.
    EXPECT_NEAR(agent.Node().Position().y, 0.0f, 1e-4f);
    runner.RunSeconds(8.0f);
    EXPECT_LT(Vec3::Distance(agent.Node().Position(), {8, 0, -5}), 1e-3f);
}

TEST_F(NavAgentWalk, DisabledAgentLeavesItsNodeAloneAndSnapsBackWhenEnabled) {
    NavAgent& agent = Agent({-8, 0, 5});
    agent.SetDestination({8, 0, 5});
    runner.RunFrames(10);
    agent.SetEnabled(false);
    // Disabling drops the path, so the agent needs a new destination after it is enabled again.
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    // A tween lifts the unit off the ground and carries it away; the agent does not fight it.
    agent.Node().SetPosition({3, 2, 7});
    runner.RunFrames(30);
    EXPECT_EQ(agent.Node().Position(), (Vec3{3, 2, 7}));
    // Created before the call that is refused, so that the warning falls within the capture.
    LogCapture log;
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
    EXPECT_TRUE(log.Contains("[nav]"));

    agent.SetEnabled(true);
    // No frame has run since enabling: SetEnabled itself puts the node on the nearest mesh point,
    // straight below (3, 2, 7).
    EXPECT_LT(Vec3::Distance(agent.Node().Position(), {3, 0, 7}), 1e-4f);
    EXPECT_TRUE(agent.SetDestination({3, 0, 9}));
    runner.RunSeconds(2.0f);
    EXPECT_LT(Vec3::Distance(agent.Node().Position(), {3, 0, 9}), 1e-3f);
}

TEST_F(NavAgentWalk, TakesOverWhereSomeoneElseMovedItsNode) {
    NavAgent& agent = Agent({-8, 0, 5});
    agent.SetDestination({8, 0, 5});
    runner.RunFrames(10);
    agent.Node().SetPosition({6, 0.5f, -6}); // a teleport while it walks
    runner.RunFrames(1);
    Vec3 p = agent.Node().Position();
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    // The tolerance leaves room for the walking done in the one frame since the teleport.
    EXPECT_LT(PlanDistance(p, {6, 0, -6}), 0.2f);
    runner.RunSeconds(8.0f);
    // No new destination was given, so the agent must have kept the old one and found its way
    // there from the new place.
    EXPECT_LT(Vec3::Distance(agent.Node().Position(), {8, 0, 5}), 1e-3f);
}

TEST_F(NavAgentWalk, NeverLeavesTheMeshEvenWhenSentOffIt) {
    NavAgent& agent = Agent({-8, 0, -8});
    agent.SetDestination({14, 0, 13}); // out in the water
    for (int i = 0; i < 600; ++i) {
        runner.RunFrames(1);
        ASSERT_TRUE(OnMesh(agent.Node().Position())) << "frame " << i;
    }
    // The nearest mesh point to (14, 13) is the island's corner: both coordinates are cut back to
    // 10.
    EXPECT_LT(Vec3::Distance(agent.Node().Position(), {10, 0, 10}), 1e-3f);
}

TEST_F(NavAgentWalk, AgentsSentToOnePointEndApartAndOnTheMesh) {
    // The corner of the island: pushes there would shove someone into the water.
    NavAgent& a = Agent({-6, 0, 9}, "A");
    NavAgent& b = Agent({9, 0, -6}, "B");
    NavAgent& c = Agent({0, 0, 9}, "C");
    for (NavAgent* agent : {&a, &b, &c})
        agent->SetDestination({10, 0, 10});
    for (int i = 0; i < 900; ++i) {
        runner.RunFrames(1);
        for (NavAgent* agent : {&a, &b, &c})
            ASSERT_TRUE(OnMesh(agent->Node().Position())) << agent->Node().Name() << " frame " << i;
    }
    // Only one agent can stand on the corner itself. The others must settle for a place nearby and
    // stop, not keep pushing toward it.
    for (NavAgent* agent : {&a, &b, &c})
        EXPECT_FALSE(agent->IsWalking()) << agent->Node().Name();
    // Two agents must stand at least the sum of their radii apart, with 2 cm of slack. All three
    // pairs are checked.
    EXPECT_GE(PlanDistance(a.Node().Position(), b.Node().Position()), a.radius + b.radius - 0.02f);
    EXPECT_GE(PlanDistance(a.Node().Position(), c.Node().Position()), a.radius + c.radius - 0.02f);
    EXPECT_GE(PlanDistance(b.Node().Position(), c.Node().Position()), b.radius + c.radius - 0.02f);
}

TEST(NavAgentCorridor, WalkersMeetingHeadOnPassEachOther) {
    Scene scene;
    FixedStepRunner runner(scene);
    SceneNode& root = scene.CreateNode("Pier");
    // The strip covers x -0.8..0.8 and z -10..10. Both walkers start on its centre line, so each
    // has to give way sideways within that width.
    root.AddComponent<NavSurface>().AddRectangle(1.6f, 20.0f);
    scene.System<Navigation>().Bake(root);
    SceneNode& na = scene.CreateNode("Out");
    na.SetPosition({0, 0, -9});
    NavAgent& a = na.AddComponent<NavAgent>();
    SceneNode& nb = scene.CreateNode("Home");
    nb.SetPosition({0, 0, 9});
    NavAgent& b = nb.AddComponent<NavAgent>();
    a.SetDestination({0, 0, 9});
    b.SetDestination({0, 0, -9});
    runner.RunSeconds(10.0f);
    EXPECT_LT(Vec3::Distance(na.Position(), {0, 0, 9}), 0.05f);
    EXPECT_LT(Vec3::Distance(nb.Position(), {0, 0, -9}), 0.05f);
}

// A pier laid across an island's shore onto a deck: the way from the island to the deck hugs
// the pier's side edge, whose portals stop short of the corner that edge shares with the shore.
TEST(NavAgentPier, WalksOffTheIslandAlongThePiersEdgeOntoTheDeck) {
    Scene scene;
    SceneNode& root = scene.CreateNode("Level");
    root.AddComponent<NavSurface>().AddPolygon({{-5, 0, 8},
                                                {5, 0, 8},
                                                {7.5f, 0, 12},
                                                {7, 0, 18},
                                                {3, 0, 22},
                                                {-3, 0, 22},
                                                {-7, 0, 18},
                                                {-7.5f, 0, 12}});
    // Covers x -1.2..1.2 and z 3..11.5, so it overlaps the deck (z up to 3.5) by 0.5 and the
    // island (z from 8) by 3.5.
    root.AddComponent<NavSurface>().AddRectangle(2.4f, 8.5f, {0.0f, 0.0f, 7.25f});
    root.AddComponent<NavSurface>().AddRectangle(10.2f, 7.0f);
    root.AddComponent<NavMeshBuilder>().Bake();
    SceneNode& node = scene.CreateNode("Worker");
    // West of the pier's side at x = -1.2. A straight line to the destination would cross z = 8
    // near x = -1.96, off the pier, so the path has to bend round the corner at (-1.2, 8).
    node.SetPosition({-2.13f, 0.0f, 9.29f});
    NavAgent& agent = node.AddComponent<NavAgent>();
    agent.speed = 3.0f;
    ASSERT_TRUE(agent.SetDestination({-0.8f, 0.0f, -0.8f}));
    FixedStepRunner runner{scene};
    EXPECT_TRUE(runner.RunUntil([&] { return !agent.IsWalking(); }, 600));
    EXPECT_LT(PlanDistance(node.Position(), {-0.8f, 0.0f, -0.8f}), 1e-3f);
}

// Someone standing at the corner where the pier's edge meets the shore keeps a walker from ever
// reaching that corner of its path; the walker finds another way round instead of waiting there.
TEST(NavAgentPier, AWalkerHeldOffACornerOfItsPathGoesAnotherWay) {
    Scene scene;
    SceneNode& root = scene.CreateNode("Level");
    root.AddComponent<NavSurface>().AddPolygon({{-5, 0, 8},
                                                {5, 0, 8},
                                                {7.5f, 0, 12},
                                                {7, 0, 18},
                                                {3, 0, 22},
                                                {-3, 0, 22},
                                                {-7, 0, 18},
                                                {-7.5f, 0, 12}});
    root.AddComponent<NavSurface>().AddRectangle(2.4f, 8.5f, {0.0f, 0.0f, 7.25f});
    root.AddComponent<NavSurface>().AddRectangle(10.2f, 7.0f);
    root.AddComponent<NavMeshBuilder>().Bake();
    SceneNode& standing = scene.CreateNode("Standing");
    // About 0.45 from the corner at (-1.2, 8), where the shortest way from the deck to the
    // destination would turn.
    standing.SetPosition({-1.6f, 0.0f, 8.2f});
    standing.AddComponent<NavAgent>().SetStopped(true);
    SceneNode& node = scene.CreateNode("Worker");
    node.SetPosition({-0.8f, 0.0f, -0.8f});
    NavAgent& agent = node.AddComponent<NavAgent>();
    agent.speed = 3.0f;
    ASSERT_TRUE(agent.SetDestination({-6.0f, 0.0f, 15.0f}));
    FixedStepRunner runner{scene};
    // The cap of 900, against 600 in the test before, leaves time for being held up and going
    // round.
    EXPECT_TRUE(runner.RunUntil([&] { return !agent.IsWalking(); }, 900));
    EXPECT_LT(PlanDistance(node.Position(), {-6.0f, 0.0f, 15.0f}), 1e-3f);
}

TEST(NavAgentMesh, WaitsForAMeshAndMovesOntoANewOne) {
    Scene scene;
    FixedStepRunner runner(scene);
    SceneNode& unit = scene.CreateNode("Unit");
    unit.SetPosition({1, 5, 1});
    NavAgent& agent = unit.AddComponent<NavAgent>();
    EXPECT_FALSE(agent.IsOnNavMesh());
    LogCapture log;
    EXPECT_FALSE(agent.SetDestination({2, 0, 2}));
    EXPECT_TRUE(log.Contains("[nav]"));
    runner.RunFrames(5);
    // Without a mesh the agent must leave its node exactly where it was put, even in mid-air.
    EXPECT_EQ(unit.Position(), (Vec3{1, 5, 1}));

    SceneNode& ground = scene.CreateNode("Ground");
    ground.AddComponent<NavSurface>().AddRectangle(10, 10);
    scene.System<Navigation>().Bake(ground);
    // One frame is enough for the waiting agent to notice the mesh and drop the 5 units onto it.
    runner.RunFrames(1);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_LT(Vec3::Distance(unit.Position(), {1, 0, 1}), 1e-4f);

    // Walking when the mesh is replaced by one a step higher: it carries on over the new one.
    agent.SetDestination({4, 0, 4});
    runner.RunFrames(5);
    // The bake uses world placement, so the ground is raised first and baked again afterwards.
    ground.SetPosition({0, 0.3f, 0});
    scene.System<Navigation>().Bake(ground);
    runner.RunSeconds(3.0f);
    // The destination was given at y = 0, yet the walk ends at 0.3: it is carried over to the new
    // mesh's height.
    EXPECT_LT(Vec3::Distance(unit.Position(), {4, 0.3f, 4}), 1e-3f);

    // A scene load drops the mesh with the level.
    scene.RegisterBuilder("Empty", [](Scene&) {});
    scene.Load("Empty");
    EXPECT_TRUE(scene.System<Navigation>().Mesh().Empty());
}

} // namespace
} // namespace dh
