/*
 * Checks the tweens that drive a scene node: moves, turns, scaling, jumps and shakes, and what
 * becomes of them when their target goes away. The fixture puts a node under a displaced parent
 * and steps the scene by quarter seconds, so four frames finish a one second tween. Most tests
 * start a tween, run a counted number of frames and look at the node; shakes are seeded first so
 * that their path is repeatable. The later tests destroy or kill targets midway and check that
 * nothing is written or called back afterwards.
 */
#include "engine/random/Random.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace dh {
namespace {

// The tolerance absorbs the rounding of world positions that pass through the parent's rotation
// and scale and back.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Compares by the angle between the two rotations, so the limit is in degrees and not in
// quaternion components.
void ExpectSameRotation(Quat a, Quat b, float degrees = 0.01f) {
    EXPECT_LT(Quat::Angle(a, b), degrees);
}

// Members are built in the order they are declared, so the scene must stay first: the tween
// system, the runner and both nodes are made from it. The constructor body then places the nodes.
class NodeTweens : public ::testing::Test {
protected:
    NodeTweens() {
        // A parent moved, turned and scaled, so that world and local values differ.
        parent.SetPosition({10, 0, 0});
        parent.SetEulerAngles({0, 90, 0});
        parent.SetLocalScale({2, 2, 2});
        node.SetLocalPosition({1, 1, 1});
    }

    Scene scene;
    Tweens& tweens = scene.System<Tweens>();
    FixedStepRunner runner{scene, 0.25f};
    SceneNode& parent = scene.CreateNode("parent");
    SceneNode& node = scene.CreateNode("node", &parent);
};

TEST_F(NodeTweens, EachKindEndsOnItsTarget) {
    struct Case {
        const char* name;
        // Starts the tween and hands back its handle, so that the loop can tell whether it has
        // ended; the check runs on the node afterwards.
        std::function<Tween(Tweens&, SceneNode&)> start;
        std::function<void(SceneNode&)> check;
    };
    const Case cases[] = {
        {"move",
         [](Tweens& t, SceneNode& n) {
             return t.Move(n, {3, 4, 5}, 1.0f);
         },
         [](SceneNode& n) {
             ExpectNear(n.Position(), {3, 4, 5});
         }},
        {"local move",
         [](Tweens& t, SceneNode& n) {
             return t.LocalMove(n, {3, 4, 5}, 1.0f);
         },
         [](SceneNode& n) {
             ExpectNear(n.LocalPosition(), {3, 4, 5});
         }},
        {"move x keeps the other axes",
         [](Tweens& t, SceneNode& n) {
             // Copied before the tween starts. The check function gets just the node and cannot
             // know the old y and z, so those axes are compared in the completion callback.
             Vec3 before = n.Position();
             Tween tw = t.MoveX(n, -30, 1.0f);
             tw.OnComplete([&n, before] { ExpectNear(n.Position(), {-30, before.y, before.z}); });
             return tw;
         },
         [](SceneNode& n) { EXPECT_NEAR(n.Position().x, -30.0f, 1e-4f); }},
        {"move y", [](Tweens& t, SceneNode& n) { return t.MoveY(n, -2, 1.0f); },
         [](SceneNode& n) { EXPECT_NEAR(n.Position().y, -2.0f, 1e-4f); }},
        {"move z", [](Tweens& t, SceneNode& n) { return t.MoveZ(n, 7, 1.0f); },
         [](SceneNode& n) { EXPECT_NEAR(n.Position().z, 7.0f, 1e-4f); }},
        {"relative move",
         [](Tweens& t, SceneNode& n) {
             return t.Move(n, {0, -3, 0}, 1.0f).SetRelative();
         },
         [](SceneNode& n) {
             // The start goes through the parent's transform but the offset does not: a relative
             // world move adds {0, -3, 0} in world units, unturned and unscaled by the parent.
             ExpectNear(n.Position(), n.Parent()->TransformPoint({1, 1, 1}) + Vec3{0, -3, 0});
         }},
        {"rotate",
         [](Tweens& t, SceneNode& n) {
             return t.Rotate(n, {0, 180, 0}, 1.0f);
         },
         [](SceneNode& n) { ExpectSameRotation(n.Rotation(), Quat::Euler(0, 180, 0)); }},
        {"local rotate",
         [](Tweens& t, SceneNode& n) {
             return t.LocalRotate(n, {30, 0, 45}, 1.0f);
         },
         [](SceneNode& n) { ExpectSameRotation(n.LocalRotation(), Quat::Euler(30, 0, 45)); }},
        {"scale",
         [](Tweens& t, SceneNode& n) {
             return t.Scale(n, {0.5f, 3, 1}, 1.0f);
         },
         [](SceneNode& n) {
             ExpectNear(n.LocalScale(), {0.5f, 3, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one node, so what the row before did to it is undone first.
        node.SetLocalPosition({1, 1, 1});
        node.SetLocalRotation(Quat::Identity());
        node.SetLocalScale(Vec3::One());
        Tween t = c.start(tweens, node);
        runner.RunFrames(4);
        EXPECT_FALSE(t.IsActive());
        c.check(node);
    }
}

TEST_F(NodeTweens, RotationTakesTheShortWayRound) {
    node.SetEulerAngles({0, 170, 0});
    // Linear, so that half the time is half the angle: 170 + 10 = 180 degrees after two of four
    // frames.
    tweens.Rotate(node, {0, -170, 0}, 1.0f).SetEase(Ease::Linear);
    runner.RunFrames(2);
    // Halfway across the 20 degrees through 180, not the 340 degrees back through 0.
    ExpectSameRotation(node.Rotation(), Quat::Euler(0, 180, 0));
}

TEST_F(NodeTweens, AnIncrementalRotationTurnsOnByTheSameStepEachCycle) {
    node.SetRotation(Quat::Identity());
    // A cycle of 0.5 s takes two frames and adds 90 degrees, so four frames reach 180 and eight
    // come full circle to the identity.
    tweens.Rotate(node, {0, 90, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(4, LoopType::Incremental);
    runner.RunFrames(4);
    ExpectSameRotation(node.Rotation(), Quat::Euler(0, 180, 0));
    runner.RunFrames(4);
    ExpectSameRotation(node.Rotation(), Quat::Identity());
}

TEST_F(NodeTweens, AJumpArcsAboveTheLineAndLandsOnTheEndPoint) {
    struct Case {
        int jumps;
        float midHeight; // above the straight line halfway through
    };
    // The straight line passes y = 0.5 halfway. A single hop is then at its peak, 0.5 + 2 = 2.5,
    // while two hops meet there and touch the line at 0.5.
    for (Case c : {Case{1, 2.0f}, Case{2, 0.0f}}) {
        SCOPED_TRACE(c.jumps);
        node.SetPosition({0, 0, 0});
        Tween t = tweens.Jump(node, {4, 1, 0}, 2.0f, c.jumps, 1.0f).SetEase(Ease::Linear);
        runner.RunFrames(2);
        ExpectNear(node.Position(), {2, 0.5f + c.midHeight, 0});
        runner.RunFrames(2);
        ExpectNear(node.Position(), {4, 1, 0});
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(NodeTweens, AJumpWithAnEaseStillLandsExactlyOnItsEnd) {
    // A root node, so that no parent placement rounds the world position.
    SceneNode& piece = scene.CreateNode("piece");
    piece.SetPosition({1, 5, 1});
    Vec3 end{-2, 0, 3};
    tweens.Jump(piece, end, 2.0f, 1, 1.0f).SetEase(Ease::InSine);
    // The runner's default step, of which sixty make up the one second jump. The sum of such steps
    // need not be exactly 1.
    FixedStepRunner sixtieth{scene};
    sixtieth.RunFrames(60);
    // Exact on purpose: the last write must be the end point itself, not a start plus a computed
    // arc that comes out a rounding step away.
    EXPECT_EQ(piece.Position(), end);
}

TEST_F(NodeTweens, PositionShakeStaysWithinItsStrengthAndReturnsToTheStart) {
    Random::Seed(7);
    node.SetLocalPosition({1, 2, 3});
    Vec3 strength{0.05f, 0, 0.05f};
    tweens.ShakePosition(node, 0.3f, strength, 20, 90, false, true);
    FixedStepRunner sixtieth{scene};
    bool moved = false;
    // 0.3 s is 18 frames at sixty a second; the loop looks at the first 17, while the shake is
    // still running, and the last frame is checked after it.
    for (int i = 0; i < 17; ++i) {
        sixtieth.RunFrames(1);
        Vec3 off = node.LocalPosition() - Vec3{1, 2, 3};
        // A squared length above 1e-6 is an offset of more than a thousandth of a unit. Without
        // this, a shake that did nothing would pass the limits below.
        moved = moved || off.SqrLength() > 1e-6f;
        EXPECT_LE(std::fabs(off.x), strength.x + 1e-6f);
        EXPECT_EQ(off.y, 0.0f); // no strength on y: that axis never moves
        EXPECT_LE(std::fabs(off.z), strength.z + 1e-6f);
    }
    EXPECT_TRUE(moved);
    sixtieth.RunFrames(1);
    // Exact again, so that repeated shakes cannot make a node drift away from its place.
    EXPECT_EQ(node.LocalPosition(), (Vec3{1, 2, 3}));
}

TEST_F(NodeTweens, RotationShakeReturnsToTheStartRotation) {
    Random::Seed(11);
    Quat start = Quat::Euler(10, 20, 30);
    node.SetLocalRotation(start);
    tweens.ShakeRotation(node, 0.3f, {5, 0, 5}, 10, 90, true);
    FixedStepRunner sixtieth{scene};
    float largest = 0;
    // Stops one frame short of the end and keeps the widest angle, since a single frame may happen
    // to lie close to the start.
    for (int i = 0; i < 17; ++i) {
        sixtieth.RunFrames(1);
        largest = std::max(largest, Quat::Angle(node.LocalRotation(), start));
    }
    EXPECT_GT(largest, 0.5f);
    // Two perpendicular turns of 5 degrees combine to about sqrt(25 + 25) = 7.07 degrees.
    EXPECT_LT(largest, 7.1f); // at most 5 degrees about each of two axes
    sixtieth.RunFrames(1);
    ExpectSameRotation(node.LocalRotation(), start, 1e-3f);
}

TEST_F(NodeTweens, ShakesRepeatUnderTheSameSeedAndSnappingKeepsWholeUnits) {
    // Seeds again on each call, so that the runs draw the same numbers, and samples three of the
    // shake's four frames.
    auto run = [&](bool snapping) {
        Random::Seed(42);
        node.SetLocalPosition({0, 0, 0});
        tweens.ShakePosition(node, 1.0f, {3, 3, 3}, 10, 45, snapping, false);
        std::vector<Vec3> path;
        for (int i = 0; i < 3; ++i) {
            runner.RunFrames(1);
            path.push_back(node.LocalPosition());
        }
        // The fourth frame ends the shake, so that it does not write to the node during the next
        // run.
        runner.RunFrames(1);
        return path;
    };
    std::vector<Vec3> first = run(false);
    EXPECT_EQ(run(false), first);
    for (Vec3 p : run(true)) {
        // Rounding leaves just whole numbers unchanged. The node starts at zero, so its position
        // is the snapped offset itself.
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
        EXPECT_EQ(p.z, std::round(p.z));
    }
}

TEST_F(NodeTweens, ANodeDestroyedMidTweenTakesItsTweensWithItSilently) {
    int completions = 0;
    Tween move = tweens.Move(node, {0, 10, 0}, 1.0f).OnComplete([&] { ++completions; });
    Tween shake = tweens.ShakePosition(node, 1.0f, {1, 1, 1});
    runner.RunFrames(1);
    Destroy(parent); // the node goes with its parent, freed at the end of the next frame
    // Destroying does not end the tween at once, because the node still exists until the end of
    // the frame.
    EXPECT_TRUE(move.IsActive());
    runner.RunFrames(1);
    runner.RunFrames(1); // a step after the node is freed: must not touch it
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // Completing through a handle whose tween has gone must neither move the freed node nor call
    // back. The frames that follow run past the time at which the move would have ended.
    move.Complete();
    runner.RunFrames(4);
    EXPECT_EQ(completions, 0);
}

// A widget-like component whose value a generic tween drives.
class Fader : public Component {
public:
    float opacity = 1.0f;
};

TEST_F(NodeTweens, AGenericTweenLinkedToAComponentStopsWhenTheComponentIsFreed) {
    Fader& fader = node.AddComponent<Fader>();
    Fader* raw = &fader;
    int writes = 0;
    int completions = 0;
    // The getter and setter hold a plain pointer, which says nothing about the component's
    // lifetime. LinkTo ties the tween to the component, so that no write goes through the pointer
    // once it is freed.
    Tween fade = tweens
                     .To([raw] { return raw->opacity; },
                         [raw, &writes](float v) {
                             raw->opacity = v;
                             ++writes;
                         },
                         0.0f, 1.5f)
                     .LinkTo(fader)
                     .OnComplete([&] { ++completions; });
    runner.RunFrames(1);
    Destroy(fader);
    runner.RunFrames(1);
    // Counted after the frame in which the component is freed, as the tween may still write during
    // that frame.
    int before = writes;
    // Eight frames are 2 s, enough to pass the end of the 1.5 s fade had it gone on.
    runner.RunFrames(8);
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(NodeTweens, KillingByTargetStopsOnlyThatNodesTweens) {
    SceneNode& other = scene.CreateNode("other");
    int completions = 0;
    Tween a = tweens.Move(node, {0, 5, 0}, 1.0f);
    Tween b = tweens.Rotate(node, {0, 90, 0}, 1.0f).OnComplete([&] { ++completions; });
    Tween c = tweens.Move(other, {0, 5, 0}, 1.0f);
    runner.RunFrames(1);
    // Without the second argument the tweens stop where they are and no completion is called.
    tweens.KillTweensOf(node);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ(completions, 0);

    Tween d = tweens.Move(node, {0, 5, 0}, 1.0f).OnComplete([&] { ++completions; });
    // With true the tween jumps to its end first and calls back once, even though it has not been
    // stepped yet.
    tweens.KillTweensOf(node, true);
    EXPECT_FALSE(d.IsActive());
    ExpectNear(node.Position(), {0, 5, 0});
    EXPECT_EQ(completions, 1);
}

// Sinks its node after a pause and destroys it when the move ends, as a dead unit does.
class Sinker : public Component {
public:
    // OnUpdate runs again on later frames; without this flag each of them would start another
    // sink.
    bool sinking = false;
    void OnUpdate() override {
        if (sinking)
            return;
        sinking = true;
        SceneNode& n = Node();
        // The end point is worked out now, from the position at this update, and not when the 2.5
        // s delay is over.
        GetScene()
            .System<Tweens>()
            .Move(n, n.Position() + Vec3{0, -3, 0}, 2.0f)
            .SetDelay(2.5f)
            .OnComplete([&n] { Destroy(n); });
    }
};

TEST_F(NodeTweens, ADelayedSinkThatDestroysItsNodeOnCompletion) {
    SceneNode& unit = scene.CreateNode("unit");
    unit.SetPosition({1, 0, 1});
    unit.AddComponent<Sinker>();
    // Tells whether the node still exists, which the plain reference cannot.
    Ref<SceneNode> ref(unit);
    runner.RunFrames(1); // the sink is set up during this frame's updates, at 0.25 s
    runner.RunFrames(9);
    ExpectNear(unit.Position(), {1, 0, 1}); // still waiting at 2.5 s
    // Eighteen frames make 4.5 s. Set up at 0.25 s and held back for 2.5 s, the move began at 2.75
    // s.
    runner.RunFrames(8);
    // ASSERT, because the next check reads the node through a plain reference that would dangle if
    // it were already gone.
    ASSERT_TRUE(ref);
    // 1.75 s into the 2 s sink, out-quad: 1 - 0.125^2 of the way down.
    ExpectNear(unit.Position(), {1, -3.0f * (1.0f - 0.125f * 0.125f), 1});
    runner.RunFrames(1); // 4.75 s: the sink ends and the unit goes at the end of this frame
    EXPECT_FALSE(ref);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

} // namespace
} // namespace dh
