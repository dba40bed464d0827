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
    SceneNode* merge = scene.FindNode("Merge(Clone)");
    SceneNode* spawn = scene.FindNode("Spawn(Clone)");
    ASSERT_TRUE(merge && spawn);
    EXPECT_EQ(merge->Position(), Vec3(1, 2, 3));
    EXPECT_EQ(spawn->Position(), Vec3(4, 5, 6));
    // The spawn effect keeps its template's own rotation.
    EXPECT_NEAR(Quat::Angle(spawn->Rotation(), Quat::Euler(0, 90, 0)), 0.0f, 0.01f);
    runner.RunSeconds(0.9f);
    EXPECT_EQ(scene.Roots().size(), 3u);
    runner.RunSeconds(0.2f);
    EXPECT_EQ(scene.Roots().size(), 1u);
}

} // namespace
} // namespace dh
