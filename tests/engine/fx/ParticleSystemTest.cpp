/*
 * Runs particle systems through fixed time steps and compares particle counts, ages and motion
 * with values worked out by hand. A typical test sets public fields on a stopped system, calls
 * Play to start a cycle, and then runs frames, since emission and ageing happen as the scene
 * steps. The stop comes first because a system starts playing with its default values as soon as
 * it is added. Random numbers are seeded before each test, so spread shapes come out the same on
 * every run.
 */
#include "engine/fx/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace dh {
namespace {

class ParticleSystems : public ::testing::Test {
protected:
    // The random state outlives a test, so reseeding keeps each one independent of those run
    // before it.
    void SetUp() override { Random::Seed(7); }

    // A stopped one-shot with no emission of its own; each test authors what it needs.
    ParticleSystem& Make(const char* name = "fx") {
        SceneNode& node = scene.CreateNode(name);
        ParticleSystem& ps = node.AddComponent<ParticleSystem>();
        // Adding the component has already begun playback with default values. Stopping it makes
        // the test's own Play start a new cycle instead of being ignored.
        ps.Stop();
        ps.looping = false;
        ps.rateOverTime = 0.0f;
        // Ten seconds outlasts the runs of the tests that keep this value, so their particle count
        // equals the number emitted.
        ps.startLifetime = {10.0f, 10.0f};
        ps.maxParticles = 1000;
        return ps;
    }

    Scene scene;
    FixedStepRunner runner{scene, 0.05f};
};

TEST_F(ParticleSystems, EmissionCountsFollowRateBurstsCyclesAndTheCap) {
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleBurst> bursts;
        float duration;
        bool looping;
        int maxParticles;
        float dt;
        int steps;
        int expected;
    };
    // Steps times dt is the time covered. Looping at 10 a second for 50 × 0.05 = 2.5 s emits 25;
    // without looping, 2 s still emits 10, as the cycle ends after 1 s. A burst due exactly when a
    // step ends belongs to that step: 9 steps reach 0.45 s and miss the one at 0.5 s, 10 steps
    // catch it. With a 0.5 s cycle, 1.6 s holds bursts at 0, 0.5, 1.0 and 1.5, and a single 2.5 s
    // step passes those at 0.2, 1.2 and 2.2.
    const Case cases[] = {
        {"rate over one cycle", 10.0f, {}, 1.0f, false, 1000, 0.05f, 40, 10},
        {"rate while looping", 10.0f, {}, 1.0f, true, 1000, 0.05f, 50, 25},
        {"rate, odd frame times", 30.0f, {}, 1.0f, false, 1000, 1.0f / 60, 90, 30},
        {"burst at the start", 0.0f, {{0.0f, 5}}, 1.0f, false, 1000, 0.05f, 1, 5},
        {"two bursts, only the first reached", 0.0f, {{0.0f, 3}, {0.5f, 4}}, 1.0f, false, 1000, 0.05f, 9, 3},
        {"two bursts, both reached", 0.0f, {{0.0f, 3}, {0.5f, 4}}, 1.0f, false, 1000, 0.05f, 10, 7},
        {"burst at the end of the cycle", 0.0f, {{1.0f, 2}}, 1.0f, false, 1000, 0.05f, 30, 2},
        {"bursts repeat each cycle", 0.0f, {{0.0f, 2}}, 0.5f, true, 1000, 0.05f, 32, 8},
        {"one step over several cycles", 0.0f, {{0.2f, 3}}, 1.0f, true, 1000, 2.5f, 1, 9},
        {"rate and burst together", 10.0f, {{0.0f, 5}}, 1.0f, false, 1000, 0.05f, 40, 15},
        {"the cap holds", 0.0f, {{0.0f, 50}}, 1.0f, false, 20, 0.05f, 1, 20},
        {"the cap holds against rate", 100.0f, {}, 1.0f, true, 12, 0.05f, 40, 12},
    };
    for (const Case& c : cases) {
        // A scene for each case, so that it has its own step length and no system from an earlier
        // case runs along.
        Scene local;
        FixedStepRunner run(local, c.dt);
        ParticleSystem& ps = local.CreateNode("fx").AddComponent<ParticleSystem>();
        ps.Stop();
        ps.startLifetime = {10.0f, 10.0f};
        ps.rateOverTime = c.rate;
        ps.bursts = c.bursts;
        ps.duration = c.duration;
        ps.looping = c.looping;
        ps.maxParticles = c.maxParticles;
        ps.Play();
        run.RunFrames(c.steps);
        EXPECT_EQ(ps.ParticleCount(), c.expected) << c.what;
    }
}

TEST_F(ParticleSystems, ALongStepKeepsOnlyParticlesThatWouldStillLive) {
    ParticleSystem& ps = Make();
    ps.looping = true;
    ps.rateOverTime = 10.0f;
    ps.startLifetime = {0.5f, 0.5f};
    ps.Play();
    FixedStepRunner hitch(scene, 3.0f);
    // At 10 a second this single step makes 30 particles due, and those already 0.5 s old by its
    // end must not be kept.
    hitch.RunFrames(1);
    ASSERT_EQ(ps.ParticleCount(), 5); // emitted at 2.6 to 3.0 s; the one at 2.5 s has just died
    for (const Particle& p : ps.Particles()) {
        EXPECT_LT(p.age, 0.5f);
        EXPECT_GE(p.age, 0.0f);
    }
}

TEST_F(ParticleSystems, ParticlesEmittedMidStepAreAgedByTheRestOfIt) {
    ParticleSystem& ps = Make();
    ps.bursts = {{0.2f, 1}};
    ps.startSpeed = {2.0f, 2.0f};
    ps.shape.angle = 0.0f;
    ps.Play();
    FixedStepRunner slow(scene, 0.5f);
    // The burst fires 0.2 s into a 0.5 s step, which leaves 0.3 s of age and 2 × 0.3 = 0.6 of
    // travel along forward.
    slow.RunFrames(1);
    ASSERT_EQ(ps.ParticleCount(), 1);
    EXPECT_NEAR(ps.Particles()[0].age, 0.3f, 1e-5f);
    EXPECT_NEAR(ps.Particles()[0].position.z, 0.6f, 1e-4f);
}

TEST_F(ParticleSystems, StopEndsEmissionAndLetsLiveParticlesDie) {
    ParticleSystem& ps = Make();
    ps.rateOverTime = 20.0f;
    ps.startLifetime = {1.0f, 1.0f};
    ps.Play();
    runner.RunSeconds(1.0f);
    int live = ps.ParticleCount();
    ASSERT_GT(live, 10);
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsEmitting());
    // Ten frames are 0.5 s, half a lifetime: the count may fall but must not grow, and some
    // particles must be left.
    for (int frame = 0; frame < 10; ++frame) {
        runner.RunFrames(1);
        EXPECT_LE(ps.ParticleCount(), live);
        live = ps.ParticleCount();
    }
    EXPECT_GT(live, 0);
    // This makes 1.1 s since Stop, so even a particle emitted at the last moment has passed its 1
    // s life.
    runner.RunSeconds(0.6f);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(ParticleSystems, AOneShotPlaysUntilItsDurationEndsAndItsLastParticleDies) {
    ParticleSystem& ps = Make();
    ps.looping = false;
    ps.duration = 1.0f;
    ps.bursts = {{0.9f, 3}};
    ps.startLifetime = {0.5f, 0.5f};
    ps.Play();
    struct Check {
        float at; // seconds since Play
        bool playing;
        bool emitting;
    };
    // The burst at 0.9 s lives until 1.4 s. Emission ends with the cycle at 1.0 s, so at 1.2 s the
    // system plays without emitting, and by 1.5 s it is done.
    const Check checks[] = {
        {0.5f, true, true}, {0.95f, true, true}, {1.2f, true, false}, {1.5f, false, false}};
    float now = 0.0f;
    for (const Check& c : checks) {
        // The checks hold times since Play, so only the difference is run: 0.5, 0.45, 0.25 and
        // then 0.3 s.
        runner.RunSeconds(c.at - now);
        now = c.at;
        EXPECT_EQ(ps.IsPlaying(), c.playing) << "at " << c.at;
        EXPECT_EQ(ps.IsEmitting(), c.emitting) << "at " << c.at;
    }
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.Play(); // finished: plays again from the start
    runner.RunSeconds(1.0f);
    // The new burst came at 0.9 s and is 0.1 s old, so its three particles are alive.
    EXPECT_EQ(ps.ParticleCount(), 3);
}

TEST_F(ParticleSystems, PlayingAgainWhilePlayingLeavesTheCycleUndisturbed) {
    ParticleSystem& ps = Make();
    ps.bursts = {{0.0f, 4}};
    ps.duration = 2.0f;
    ps.Play();
    runner.RunFrames(1);
    for (int frame = 0; frame < 5; ++frame) {
        // If this restarted the cycle, the burst at time 0 would fire again and add four particles
        // each frame.
        ps.Play();
        runner.RunFrames(1);
    }
    EXPECT_EQ(ps.ParticleCount(), 4);
    ps.Stop();
    ps.Play(); // stopped: a new cycle, its burst fires again
    runner.RunFrames(1);
    // Stop left the first four particles alive, and the new cycle adds four more.
    EXPECT_EQ(ps.ParticleCount(), 8);
}

TEST_F(ParticleSystems, PlayOnEnableStartsSpawnedEffectsAndDisablingClearsThem) {
    SceneNode& node = scene.CreateNode("spawned");
    ParticleSystem& ps = node.AddComponent<ParticleSystem>(); // plays on enable by default
    EXPECT_TRUE(ps.IsPlaying());
    runner.RunFrames(4);
    EXPECT_GT(ps.ParticleCount(), 0);
    node.SetActive(false);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.Play(); // an inactive system does not play
    EXPECT_FALSE(ps.IsPlaying());

    ParticleSystem& hint = scene.CreateNode("hint").AddComponent<ParticleSystem>();
    hint.Stop();
    hint.playOnEnable = false;
    // Adding the component has already enabled it once, so the node is switched off and on to
    // cause an enable that sees the changed flag.
    hint.Node().SetActive(false);
    hint.Node().SetActive(true);
    EXPECT_FALSE(hint.IsPlaying());
}

TEST_F(ParticleSystems, ClearRemovesParticlesButKeepsPlaying) {
    ParticleSystem& ps = Make();
    ps.bursts = {{0.0f, 6}};
    ps.Play();
    runner.RunFrames(1);
    // Clear drops the live particles without ending playback, whereas disabling the node does
    // both.
    ps.Clear();
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsPlaying());
}

TEST_F(ParticleSystems, ParticlesLiveInWorldSpaceAndFallUnderGravity) {
    ParticleSystem& ps = Make();
    ps.Node().SetPosition({1, 2, 3});
    ps.bursts = {{0.0f, 1}};
    ps.startSpeed = {0.0f, 0.0f};
    ps.gravity = 10.0f;
    ps.Play();
    FixedStepRunner tenth(scene, 0.1f);
    tenth.RunFrames(1);
    ps.Node().SetPosition({50, 50, 50}); // the emitter moves on; its particle does not
    tenth.RunFrames(9);
    ASSERT_EQ(ps.ParticleCount(), 1);
    const Particle& p = ps.Particles()[0];
    EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
    // After ten steps of 0.1 s the fall must be 5, which takes y from 2 to -3. Updating the speed
    // and then moving by it for the whole step would fall 5.5, far outside the tolerance, so a
    // step has to account for the speed changing within it.
    EXPECT_NEAR(p.position.y, 2.0f - 0.5f * 10.0f * 1.0f * 1.0f, 1e-3f);
    EXPECT_NEAR(p.position.z, 3.0f, 1e-4f);
    EXPECT_NEAR(p.velocity.y, -10.0f, 1e-3f);
}

TEST_F(ParticleSystems, AStraightConeShootsAlongTheEmittersForward) {
    ParticleSystem& ps = Make();
    ps.Node().SetEulerAngles({0, 90, 0}); // forward is +x
    // With no radius and no angle nothing random is left in the direction, so the particles share
    // one velocity.
    ps.shape = {ParticleShape::Kind::Cone, 0.0f, 0.0f};
    ps.startSpeed = {3.0f, 3.0f};
    ps.bursts = {{0.0f, 5}};
    ps.Play();
    runner.RunFrames(1);
    for (const Particle& p : ps.Particles()) {
        EXPECT_NEAR(p.velocity.x, 3.0f, 1e-4f);
        EXPECT_NEAR(p.velocity.y, 0.0f, 1e-4f);
        EXPECT_NEAR(p.velocity.z, 0.0f, 1e-4f);
    }
}

TEST_F(ParticleSystems, ShapesSpreadParticlesWithinTheirBounds) {
    ParticleSystem& cone = Make("cone");
    cone.shape = {ParticleShape::Kind::Cone, 0.5f, 30.0f};
    cone.bursts = {{0.0f, 200}};
    ParticleSystem& sphere = Make("sphere");
    sphere.Node().SetPosition({0, 5, 0});
    sphere.shape = {ParticleShape::Kind::Sphere, 2.0f, 0.0f};
    sphere.bursts = {{0.0f, 200}};
    sphere.startSpeed = {1.0f, 4.0f};
    cone.Play();
    sphere.Play();
    FixedStepRunner instant(scene, 0.0f); // emitted, not yet moved
    // A step of zero length still fires the burst at time 0, which leaves positions and velocities
    // as they were at emission.
    instant.RunFrames(1);

    float widest = 0.0f;
    for (const Particle& p : cone.Particles()) {
        // The 30 degrees are measured from the forward axis, so the whole cone is 60 degrees wide.
        float off = Vec3::Angle(Vec3::Forward(), p.velocity);
        EXPECT_LE(off, 30.01f);
        widest = std::max(widest, off);
        // Cone particles start on a flat disc of radius 0.5 across the forward axis, not inside
        // the cone's volume.
        EXPECT_NEAR(p.position.z, 0.0f, 1e-5f);
        EXPECT_LE(Vec3(p.position.x, p.position.y, 0).Length(), 0.5f + 1e-5f);
    }
    EXPECT_GT(widest, 20.0f) << "directions spread over the cone";

    Vec3 mean;
    for (const Particle& p : sphere.Particles()) {
        Vec3 offset = p.position - Vec3{0, 5, 0};
        EXPECT_LE(offset.Length(), 2.0f + 1e-4f);
        EXPECT_LT(Vec3::Angle(offset, p.velocity), 0.1f) << "outward from the centre";
        EXPECT_GE(p.velocity.Length(), 1.0f - 1e-4f);
        EXPECT_LE(p.velocity.Length(), 4.0f + 1e-4f);
        // Averages the 200 directions as unit vectors, so fast particles weigh no more than slow
        // ones. An even spread nearly cancels out, to about 0.07, while directions from one half
        // of the sphere would average about 0.5.
        mean += p.velocity.Normalized() / 200.0f;
    }
    EXPECT_LT(mean.Length(), 0.2f) << "every way, not one side";
}

TEST_F(ParticleSystems, SizeAndColourBlendOverEachLife) {
    ParticleSystem& ps = Make();
    ps.startLifetime = {2.0f, 2.0f};
    ps.startSize = {0.4f, 0.4f};
    ps.endSizeScale = 0.0f;
    ps.startColor = {1, 0, 0, 1};
    ps.endColor = {0, 0, 1, 0};
    ps.bursts = {{0.0f, 1}};
    ps.Play();
    // One second of a two-second life is the midpoint: the size is 0.4 × 0.5 = 0.2, and the colour
    // channels that change stand at 0.5.
    FixedStepRunner half(scene, 1.0f);
    half.RunFrames(1);
    ASSERT_EQ(ps.ParticleCount(), 1);
    const Particle& p = ps.Particles()[0];
    EXPECT_NEAR(p.size, 0.2f, 1e-5f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
}

TEST_F(ParticleSystems, SeededRunsRepeat) {
    auto run = [] {
        // Seeding has to come before the system is added, since adding it starts playback. Both
        // runs then draw the same numbers in the same order, which lets the positions be compared
        // exactly.
        Random::Seed(42);
        Scene s;
        FixedStepRunner r(s);
        ParticleSystem& ps = s.CreateNode("fx").AddComponent<ParticleSystem>();
        ps.shape = {ParticleShape::Kind::Sphere, 1.0f, 0.0f};
        ps.startSpeed = {0.5f, 2.0f};
        r.RunFrames(30);
        std::vector<float> xs;
        for (const Particle& p : ps.Particles())
            xs.push_back(p.position.x);
        return xs;
    };
    std::vector<float> first = run();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
}

TEST_F(ParticleSystems, OutOfRangeValuesAreLoggedAndPutRight) {
    ParticleSystem& ps = Make("Sparks");
    ps.duration = 0.0f;
    ps.rateOverTime = -5.0f;
    ps.startLifetime = {-1.0f, 2.0f};
    ps.shape.angle = 400.0f;
    ps.bursts = {{3.0f, 2}, {0.0f, -4}};
    ps.maxParticles = -1;
    LogCapture log;
    // Play checks the values itself: the log and the fields are read below before any step has
    // run.
    ps.Play();
    EXPECT_TRUE(log.Contains("[fx] Sparks: duration"));
    EXPECT_FLOAT_EQ(ps.duration, 1.0f);
    EXPECT_FLOAT_EQ(ps.rateOverTime, 0.0f);
    // The negative minimum becomes 1.0 and not 0, so a particle still has a life to run.
    EXPECT_FLOAT_EQ(ps.startLifetime.min, 1.0f);
    EXPECT_FLOAT_EQ(ps.shape.angle, 180.0f);
    // The burst at 3 s comes back to 1.0, the end of the repaired cycle.
    EXPECT_FLOAT_EQ(ps.bursts[0].time, 1.0f);
    EXPECT_EQ(ps.bursts[1].count, 0);
    EXPECT_EQ(ps.maxParticles, 0);
    // The values are valid from here on, so further steps must find nothing to report.
    size_t lines = log.Lines().size();
    runner.RunFrames(3);
    EXPECT_EQ(log.Lines().size(), lines) << "put right once, not logged every frame";
    EXPECT_EQ(ps.ParticleCount(), 0);
}

// Authored values may change at any time; a playing system checks them at every step,
// before it moves a particle by them.
TEST_F(ParticleSystems, ValuesSpoiledWhilePlayingArePutRightAtTheNextStep) {
    ParticleSystem& ps = Make("Sparks");
    ps.rateOverTime = 40.0f;
    ps.Play();
    runner.RunFrames(2);
    ASSERT_GT(ps.ParticleCount(), 0);
    // A NaN gravity would pass into velocity and position and stay there, so it has to be replaced
    // before the step moves the particles.
    ps.gravity = std::numeric_limits<float>::quiet_NaN();
    ps.endSizeScale = -2.0f;
    LogCapture log;
    runner.RunFrames(1);
    EXPECT_TRUE(log.Contains("[fx] Sparks: gravity"));
    EXPECT_TRUE(log.Contains("[fx] Sparks: end size scale"));
    EXPECT_FLOAT_EQ(ps.gravity, 0.0f);
    EXPECT_FLOAT_EQ(ps.endSizeScale, 1.0f);
    for (const Particle& p : ps.Particles())
        EXPECT_TRUE(std::isfinite(p.position.y) && p.size >= 0.0f);
}

} // namespace
} // namespace dh
