/*
 * Checks how a Mover carries a node back and forth between two points at a set speed, and what it
 * does when there is no usable path. Load builds a small scene and fills the shared gull and mover
 * pointers, so it comes before anything that reads them. Seconds then steps the scene, and the
 * tests compare the gull's position with the distance worked out from speed and time.
 */
#include "game/fx/Mover.h"
#include "engine/log/Log.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A gull between two posts 6 units apart, at 2 units per second: 3 s per leg.
// The step of 1/8 s keeps game times exact.
class GullFlight : public ::testing::Test {
protected:
    static constexpr Vec3 A{1, 2, 3};
    static constexpr Vec3 B{1, 2, 9};

    void Load(bool startFormB, float speed = 2.0f, Vec3 b = B) {
        // The values are captured by copy and the fixture by pointer, so the builder doesn't
        // depend on Load's arguments still existing and can set gull and mover.
        scene.RegisterBuilder("Game", [=, this](Scene& s) {
            SceneNode& a = s.CreateNode("postA");
            a.SetPosition(A);
            SceneNode& other = s.CreateNode("postB");
            other.SetPosition(b);
            gull = &s.CreateNode("gull");
            // Far off the path, so a gull found at a post was put there by the mover.
            gull->SetPosition({50, 50, 50});
            mover = &gull->AddComponent<Mover>();
            mover->pointA = &a;
            mover->pointB = &other;
            mover->speed = speed;
            mover->startFormB = startFormB;
        });
        scene.Load("Game");
    }
    void Seconds(float s) { runner.RunSeconds(s); }

    Scene scene;
    // Built from scene, so it must stay declared after it.
    FixedStepRunner runner{scene, 0.125f};
    SceneNode* gull = nullptr;
    Mover* mover = nullptr;
};

TEST_F(GullFlight, TravelsEachLegAtItsSpeedAndComesBackForever) {
    struct Case {
        bool startFormB;
        Vec3 start;
        Vec3 far;
    };
    for (const Case& c : {Case{false, A, B}, Case{true, B, A}}) {
        SCOPED_TRACE(c.startFormB ? "from B" : "from A");
        Load(c.startFormB);
        ExpectNear(gull->Position(), c.start);
        // 1.5 s at 2 units per second is 3 of the 6 units: the midpoint from either end.
        Seconds(1.5f);
        ExpectNear(gull->Position(), (A + B) * 0.5f);
        Seconds(1.5f);
        ExpectNear(gull->Position(), c.far);
        // 1.5 units into the return leg, a quarter of the way back.
        Seconds(0.75f);
        ExpectNear(gull->Position(), Vec3::LerpUnclamped(c.far, c.start, 0.25f));
        Seconds(2.25f);
        ExpectNear(gull->Position(), c.start);
        // Many round trips later it is still on the same beat.
        Seconds(60.0f);
        // A round trip takes 6 s, so 60 s is ten whole trips.
        ExpectNear(gull->Position(), c.start);
        Seconds(3.0f);
        ExpectNear(gull->Position(), c.far);
    }
}

TEST_F(GullFlight, KeepsTheEndPointsItReadAtStart) {
    Load(false);
    // The posts move after Load but before the first step, yet the gull still flies between the
    // old places.
    scene.FindNode("postA")->SetPosition({-20, 0, 0});
    scene.FindNode("postB")->SetPosition({20, 0, 0});
    Seconds(3.0f);
    ExpectNear(gull->Position(), B);
    Seconds(3.0f);
    ExpectNear(gull->Position(), A);
}

TEST_F(GullFlight, StopsWhenTheMoverIsRemoved) {
    Load(false);
    Seconds(1.0f);
    Destroy(*mover);
    // One step passes after the removal before the resting place is read; a mover still running
    // would then travel 2 units in the next second.
    Seconds(0.125f);
    Vec3 stopped = gull->Position();
    Seconds(1.0f);
    ExpectNear(gull->Position(), stopped);
}

TEST_F(GullFlight, WithoutAPathItStaysPutAndSaysWhy) {
    struct Case {
        const char* what;
        float speed;
        Vec3 b;
        bool logged;
    };
    for (const Case& c : {Case{"no speed", 0.0f, B, true}, Case{"negative speed", -2.0f, B, true},
                          Case{"both ends in one place", 2.0f, A, false}}) {
        SCOPED_TRACE(c.what);
        // Capturing starts before Load so that messages logged while the scene loads count too.
        LogCapture log;
        Load(false, c.speed, c.b);
        Seconds(2.0f);
        // Even without a path the gull is moved from (50, 50, 50) to its starting post.
        ExpectNear(gull->Position(), A);
        EXPECT_EQ(scene.System<Tweens>().ActiveCount(), 0);
        EXPECT_EQ(log.Contains("[mover] gull: "), c.logged);
    }
}

TEST_F(GullFlight, AMissingEndPointLeavesTheNodeWhereItIs) {
    LogCapture log;
    scene.RegisterBuilder("Game", [this](Scene& s) {
        gull = &s.CreateNode("gull");
        gull->SetPosition({5, 0, 0});
        // pointB is left unset; unlike the cases without a path, the node isn't moved to pointA.
        gull->AddComponent<Mover>().pointA = &s.CreateNode("postA");
    });
    scene.Load("Game");
    Seconds(1.0f);
    ExpectNear(gull->Position(), {5, 0, 0});
    EXPECT_TRUE(log.Contains("[mover] gull: an end point is missing"));
}

} // namespace
} // namespace dh
