#include "game/fx/ParticlesManager.h"
#include "engine/physics/Camera.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

// A manager whose hint systems sit on their own nodes, under a camera far overhead, so
// that the lift toward the camera is straight up at both ends.
class MergeHint : public ::testing::Test {
protected:
    void SetUp() override {
        // Authored values in place before the systems are enabled, as a template gives them.
        Scene::ConstructionScope authoring(scene);
        SceneNode& cameraNode = scene.CreateNode("Camera");
        cameraNode.SetPosition(Vec3(0, 1000, 0));
        cameraNode.LookAt(Vec3(0, 0, 0), Vec3::Forward());
        cameraNode.AddComponent<Camera>().isMain = true;
        SceneNode& node = scene.CreateNode("Particles");
        manager = &node.AddComponent<ParticlesManager>();
        manager->magnetPlus = System(node, "Plus");
        manager->magnetPlusA = System(node, "PlusA");
        manager->magnetPlusB = System(node, "PlusB");
        manager->magnetPlusATR = manager->magnetPlusA->Node();
        manager->magnetPlusBTR = manager->magnetPlusB->Node();
        manager->magnetMinus = System(node, "Minus");
        manager->magnetMinusTR = manager->magnetMinus->Node();
    }
    static ParticleSystem& System(SceneNode& parent, std::string name) {
        ParticleSystem& system = parent.CreateChild(std::move(name)).AddComponent<ParticleSystem>();
        system.playOnEnable = false;
        return system;
    }
    // The camera is far but not infinitely far: the lift leans by a few thousandths.
    static void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 0.02f) {
        EXPECT_LT(Vec3::Distance(actual, expected), tolerance)
            << actual.x << ", " << actual.y << ", " << actual.z;
    }

    Scene scene;
    ParticlesManager* manager = nullptr;
};

TEST_F(MergeHint, ThePlusEndsPointTheirRightAxisFromTheDraggedUnitToTheOther) {
    const Vec3 a(2, 1, 3);
    struct Case {
        const char* what;
        Vec3 towardB;
        Vec3 right; // the end nodes' right axis
    };
    const Case cases[] = {
        {"along +x", {1, 0, 0}, {1, 0, 0}},
        {"along +z", {0, 0, 1}, {0, 0, 1}},
        {"along -x", {-1, 0, 0}, {-1, 0, 0}},
        {"along -z", {0, 0, -1}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->ShowMagnetPlus(a, a + c.towardB);
        ExpectNear(manager->magnetPlusATR->Right(), c.right);
        ExpectNear(manager->magnetPlusBTR->Right(), c.right);
        // Each end 0.1 outward along the line and 2 up toward the camera; the middle between.
        ExpectNear(manager->magnetPlusATR->Position(), a - c.towardB * 0.1f + Vec3(0, 2, 0));
        ExpectNear(manager->magnetPlusBTR->Position(), a + c.towardB * 1.1f + Vec3(0, 2, 0));
        ExpectNear(manager->magnetPlus->Node().Position(), a + c.towardB * 0.5f + Vec3(0, 2, 0));
    }
    EXPECT_TRUE(manager->magnetPlus->IsPlaying());
    EXPECT_TRUE(manager->magnetPlusA->IsPlaying());
    EXPECT_TRUE(manager->magnetPlusB->IsPlaying());
    EXPECT_FALSE(manager->magnetMinus->IsPlaying());
}

TEST_F(MergeHint, ASteepLineKeepsItsFullAngleToTheRightAxis) {
    manager->ShowMagnetMinus(Vec3(0, 0, 0), Vec3(1, 1, 0));
    // 45 degrees about the up axis, the way that turns +x toward -z.
    ExpectNear(manager->magnetMinusTR->Right(), Vec3(0.7071f, 0, -0.7071f));
    ExpectNear(manager->magnetMinusTR->Position(), Vec3(0.5f, 2.5f, 0));
    EXPECT_TRUE(manager->magnetMinus->IsPlaying());
    EXPECT_FALSE(manager->magnetPlus->IsPlaying());
}

TEST_F(MergeHint, TwoUnitsAtOnePointGiveNoTurn) {
    manager->ShowMagnetMinus(Vec3(1, 1, 1), Vec3(1, 1, 1));
    ExpectNear(manager->magnetMinusTR->Right(), Vec3(1, 0, 0));
}

TEST_F(MergeHint, BothVariantsTurnByTheSignedAngleBetweenTheWorldRightAxisAndTheLineBetweenTheEnds) {
    // The camera and A share z = 0, so the lift toward the camera adds nothing along z: a
    // line without z keeps a z of exactly 0, which counts as positive.
    const Vec3 a(-1, 0.5f, 0);
    struct Case {
        Vec3 towardB;
        float angle; // degrees about the up axis
    };
    const Case cases[] = {
        {{1, 0, 0}, 0.0f},   {{0, 0, 1}, -90.0f},    {{-1, 0, 0}, 180.0f}, {{0, 0, -1}, 90.0f},
        {{1, 0, 1}, -45.0f}, {{-1, 0, -1}, 135.0f},  {{1, 1, 0}, 45.0f},   {{1, -1, 0}, 45.0f},
        {{0, 1, 0}, 90.0f},  {{1, 1, 1}, -54.7356f},
    };
    const Quat middleTurn = manager->magnetPlus->Node().Rotation();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.towardB.x << ", " << c.towardB.y << ", " << c.towardB.z);
        const Quat turn = Quat::AngleAxis(c.angle, Vec3::Up());
        manager->ShowMagnetPlus(a, a + c.towardB);
        EXPECT_LT(Quat::Angle(manager->magnetPlusATR->Rotation(), turn), 0.5f);
        EXPECT_LT(Quat::Angle(manager->magnetPlusBTR->Rotation(), turn), 0.5f);
        EXPECT_LT(Quat::Angle(manager->magnetPlus->Node().Rotation(), middleTurn), 0.01f);
        manager->ShowMagnetMinus(a, a + c.towardB);
        EXPECT_LT(Quat::Angle(manager->magnetMinusTR->Rotation(), turn), 0.5f);
        // Halfway between the units, lifted toward the camera; no push outward.
        ExpectNear(manager->magnetMinusTR->Position(), a + c.towardB * 0.5f + Vec3(0, 2, 0));
    }
}

TEST_F(MergeHint, ShowingAgainWhileDraggingMovesTheSystemsWithoutRestartingThem) {
    // A burst at the start of each play tells a restart apart from a system left playing.
    for (const Ref<ParticleSystem>& system : {manager->magnetPlus, manager->magnetMinus}) {
        system->looping = false;
        system->duration = 10.0f;
        system->rateOverTime = 0.0f;
        system->startLifetime = {10.0f, 10.0f};
        system->bursts = {{0.0f, 5}};
    }
    FixedStepRunner runner(scene);
    manager->ShowMagnetPlus(Vec3(0, 0, 0), Vec3(1, 0, 0));
    manager->ShowMagnetMinus(Vec3(0, 0, 0), Vec3(1, 0, 0));
    runner.RunFrames(2);
    for (int i = 1; i <= 3; ++i) {
        manager->ShowMagnetPlus(Vec3(0, 0, i), Vec3(1, 0, i));
        manager->ShowMagnetMinus(Vec3(0, 0, i), Vec3(1, 0, i));
        runner.RunFrames(2);
    }
    ExpectNear(manager->magnetPlus->Node().Position(), Vec3(0.5f, 2, 3));
    ExpectNear(manager->magnetMinusTR->Position(), Vec3(0.5f, 2, 3));
    EXPECT_EQ(manager->magnetPlus->ParticleCount(), 5);
    EXPECT_EQ(manager->magnetMinus->ParticleCount(), 5);
    // After a stop the next show starts them afresh.
    manager->StopShowingMagnets();
    manager->ShowMagnetPlus(Vec3(0, 0, 0), Vec3(1, 0, 0));
    runner.RunFrames(2);
    EXPECT_EQ(manager->magnetPlus->ParticleCount(), 10);
    EXPECT_EQ(manager->magnetMinus->ParticleCount(), 5);
}

TEST_F(MergeHint, StoppingEndsBothVariants) {
    manager->ShowMagnetPlus(Vec3(0, 0, 0), Vec3(1, 0, 0));
    manager->ShowMagnetMinus(Vec3(0, 0, 0), Vec3(1, 0, 0));
    manager->StopShowingMagnets();
    for (const Ref<ParticleSystem>& system :
         {manager->magnetPlus, manager->magnetPlusA, manager->magnetPlusB, manager->magnetMinus})
        EXPECT_FALSE(system->IsPlaying());
}

TEST(OneShotEffects, AreRemovedAfterTheirLifetimeAndMissingTemplatesShowNothing) {
    Scene scene;
    FixedStepRunner runner(scene);
    ParticlesManager& manager = scene.CreateNode("Particles").AddComponent<ParticlesManager>();
    manager.timeToDestroyParticle = 1.0f;
    manager.InitInstUnitParticle(Vec3(1, 2, 3));
    EXPECT_EQ(scene.Roots().size(), 1u);
    manager.mergeParticle = {"Merge", [](SceneNode&) {}};
    manager.instUnitParticle = {"Spawn",
                                [](SceneNode& root) { root.SetLocalRotation(Quat::Euler(0, 90, 0)); }};
    manager.InitMergeParticle(Vec3(1, 2, 3));
    manager.InitInstUnitParticle(Vec3(4, 5, 6));
    Ref<SceneNode> merge(scene.FindNode("Merge(Clone)"));
    Ref<SceneNode> spawn(scene.FindNode("Spawn(Clone)"));
    ASSERT_TRUE(merge && spawn);
    EXPECT_EQ(merge->Position(), Vec3(1, 2, 3));
    EXPECT_EQ(spawn->Position(), Vec3(4, 5, 6));
    // The spawn effect keeps its template's own rotation.
    EXPECT_NEAR(Quat::Angle(spawn->Rotation(), Quat::Euler(0, 90, 0)), 0.0f, 0.01f);
    runner.RunSeconds(0.9f);
    EXPECT_TRUE(merge->ActiveInHierarchy() && spawn->ActiveInHierarchy());
    runner.RunSeconds(0.2f);
    EXPECT_FALSE(spawn);
    ASSERT_TRUE(merge);
    EXPECT_FALSE(merge->ActiveInHierarchy()) << "back in the scene's pool";
    manager.InitMergeParticle(Vec3(7, 8, 9));
    EXPECT_TRUE(merge->ActiveInHierarchy()) << "the next merge shows the same copy";
    EXPECT_EQ(merge->Position(), Vec3(7, 8, 9));
}

} // namespace
} // namespace dh

namespace dh {
namespace {

// An effect that would go on for ever: only the manager's lifetime ends it.
Template EndlessEffect(std::string name) {
    return {std::move(name), [](SceneNode& root) {
                ParticleSystem& system = root.AddComponent<ParticleSystem>();
                system.looping = true;
            }};
}

TEST(OneShotEffects, ResourceHitsGoByKindAndShotsAtTheMuzzleAllWithTheirLifetime) {
    Scene scene;
    FixedStepRunner runner(scene);
    ParticlesManager& manager = scene.CreateNode("Particles").AddComponent<ParticlesManager>();
    manager.timeToDestroyParticle = 0.5f;
    manager.shot = EndlessEffect("Shot");
    manager.resurceParticles = {{"wood", EndlessEffect("Chips")},
                                {"stone", EndlessEffect("Dust")},
                                {"wood", EndlessEffect("Second")}};
    struct Case {
        const char* kind;   // resource kind hit; null for a shot
        const char* effect; // the copy expected; null for none
    };
    const Case cases[] = {
        {"wood", "Chips(Clone)"},
        {"stone", "Dust(Clone)"},
        {"Wood", nullptr},
        {"gold", nullptr},
        {"", nullptr},
        {nullptr, "Shot(Clone)"},
    };
    // Effects taken away stay in the scene's pool, switched off.
    auto shown = [&] {
        std::vector<const SceneNode*> out;
        for (const auto& root : scene.Roots())
            if (root->ActiveInHierarchy() && root->Name() != "Particles")
                out.push_back(root.get());
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind ? c.kind : "shot");
        const Vec3 at(3, 1, -2);
        if (c.kind)
            manager.InitResurceParticle(c.kind, at);
        else
            manager.Shot(at);
        if (!c.effect) {
            EXPECT_TRUE(shown().empty());
            continue;
        }
        ASSERT_EQ(shown().size(), 1u);
        const SceneNode& effect = *shown().front();
        EXPECT_EQ(effect.Name(), c.effect);
        EXPECT_EQ(effect.Position(), at);
        EXPECT_EQ(effect.Rotation(), Quat::Identity());
        runner.RunSeconds(0.45f);
        EXPECT_EQ(shown().size(), 1u);
        EXPECT_TRUE(effect.GetComponent<ParticleSystem>()->IsPlaying());
        runner.RunSeconds(0.1f);
        EXPECT_TRUE(shown().empty());
    }
}

} // namespace
} // namespace dh
