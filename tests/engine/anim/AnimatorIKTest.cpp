/*
 * Checks the IK goals that components set on an Animator from their OnIK hook. Within a step the
 * animator poses the joints, delivers events and clears the goal weights before the hook runs, and
 * the goals can be read back once the step is over. The tests use either a small component that
 * pins the left hand to a node or the fixture's recorder with a callback.
 */
#include "engine/anim/AnimatorFixture.h"

#include <gtest/gtest.h>

namespace dh::test {
namespace {

// Holds the left hand on a target while aiming, as the gun soldier's rifle does.
class HandOnTarget : public Component {
public:
    // When false, the hook sets both weights to zero and does not touch target.
    bool ikActive = true;
    // Not owned. It must be set before a step runs with ikActive on, because the hook dereferences
    // it unchecked.
    SceneNode* target = nullptr;

    void OnIK(int) override {
        // The result is used without a null check, so this component needs an Animator on its own
        // node.
        Animator* a = GetComponent<Animator>();
        if (!ikActive) {
            a->SetIKPositionWeight(AvatarGoal::LeftHand, 0.0f);
            a->SetIKRotationWeight(AvatarGoal::LeftHand, 0.0f);
            return;
        }
        a->SetIKPositionWeight(AvatarGoal::LeftHand, 1.0f);
        a->SetIKRotationWeight(AvatarGoal::LeftHand, 1.0f);
        a->SetIKPosition(AvatarGoal::LeftHand, target->Position());
        a->SetIKRotation(AvatarGoal::LeftHand, target->Rotation());
    }
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

using AnimatorIK = AnimatorFixture;

TEST_F(AnimatorIK, GoalsSetInTheHookAreReadableAfterTheStepAndFollowThisFramesPose) {
    Animator& a = MakeModel(UnitControllerDef());
    // The animator finds joints by node name, so this child is swung by the chop pose and carries
    // the grip along.
    SceneNode& arm = a.Node().CreateChild("RightArm");
    SceneNode& grip = arm.CreateChild("grip");
    grip.SetLocalPosition({0.0f, -0.6f, 0.2f});
    auto& hand = a.Node().AddComponent<HandOnTarget>();
    hand.target = &grip;
    a.SetTrigger("Chop"); // the chop pose swings the arm, and the grip with it, every frame
    for (int frame = 0; frame < 40; ++frame) {
        runner.RunFrames(1);
        const IKGoal& goal = a.Goal(AvatarGoal::LeftHand);
        // A hook that ran before the pose was applied would store last frame's grip, and this
        // comparison would fail while the arm moves.
        ExpectNear(goal.position, grip.Position());
        EXPECT_LT(Quat::Angle(goal.rotation, grip.Rotation()), 0.01f);
        EXPECT_FLOAT_EQ(goal.positionWeight, 1.0f);
        EXPECT_FLOAT_EQ(goal.rotationWeight, 1.0f);
    }
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarGoal::RightHand), 0.0f);
    // The hook runs once per step.
    EXPECT_EQ(recorder->ikPasses, 40);
    EXPECT_EQ(recorder->lastIKLayer, 0);

    hand.ikActive = false;
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarGoal::LeftHand), 0.0f);
    EXPECT_FLOAT_EQ(a.GetIKRotationWeight(AvatarGoal::LeftHand), 0.0f);
}

TEST_F(AnimatorIK, EachPassStartsFromZeroWeights) {
    Animator& a = MakeModel(UnitControllerDef());
    a.SetIKPositionWeight(AvatarGoal::RightHand, 1.0f); // outside the hook: gone by the next pass
    a.SetIKPosition(AvatarGoal::RightHand, {1, 2, 3});
    runner.RunFrames(1);
    // The weight is cleared at the start of the pass, but the position set with it stays, as the
    // next check shows.
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarGoal::RightHand), 0.0f);
    ExpectNear(a.GetIKPosition(AvatarGoal::RightHand), {1, 2, 3});
}

TEST_F(AnimatorIK, WeightsAreClampedToZeroToOne) {
    Animator& a = MakeModel(UnitControllerDef());
    // The weights are set inside the hook because any set before the step would be cleared. 2.5
    // becomes 1, while -1 and NaN end up as 0.
    recorder->onIK = [&](EventRecorder&) {
        a.SetIKPositionWeight(AvatarGoal::LeftHand, 2.5f);
        a.SetIKRotationWeight(AvatarGoal::RightHand, -1.0f);
        a.SetIKRotationWeight(AvatarGoal::LeftHand, std::nanf(""));
    };
    runner.RunFrames(1);
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarGoal::LeftHand), 1.0f);
    EXPECT_FLOAT_EQ(a.GetIKRotationWeight(AvatarGoal::RightHand), 0.0f);
    EXPECT_FLOAT_EQ(a.GetIKRotationWeight(AvatarGoal::LeftHand), 0.0f);
}

TEST_F(AnimatorIK, TheHookRunsAfterEventsOfTheSameStep) {
    Animator& a = MakeModel(UnitControllerDef());
    std::vector<std::string> order;
    recorder->onEvent = [&](EventRecorder&, std::string_view name) { order.emplace_back(name); };
    recorder->onIK = [&](EventRecorder& r) {
        // The hook also runs in the steps before the event, so nothing is noted until an event was
        // heard, and repeats are folded into one entry. If the hook ran ahead of the events, the
        // step that delivers "Chop" would leave no "ik" behind it.
        if (!r.heard.empty() && (order.empty() || order.back() != "ik"))
            order.emplace_back("ik");
    };
    a.SetTrigger("Chop");
    runner.RunUntil([&] { return recorder->Count("Chop") == 1; }, 100);
    EXPECT_EQ(order, (std::vector<std::string>{"Chop", "ik"}));
}

} // namespace
} // namespace dh::test
