/*
 * Checks the built-in poses, first as plain functions of time and then as applied to a model's
 * joints. PoseAngles maps a pose, a joint and a fraction of the pass to Euler angles, and the
 * animator combines these with the rotation each joint had at rest. The later tests cover when the
 * animator writes to a joint, when it leaves it to other code, and how it finds joints by name
 * under the model.
 */
#include "engine/anim/AnimatorFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

namespace dh::test {
namespace {

// Where a limb that hangs along -y at rest points under a pose.
Vec3 LimbDirection(PoseKind kind, PoseJoint joint, float t) {
    // Angles of zero leave the limb pointing straight down, which is what the resting cases
    // expect.
    return Quat::Euler(PoseAngles(kind, joint, t)) * Vec3::Down();
}

TEST(PoseAngles, LimbsMoveTheWayEachPoseMeans) {
    struct Case {
        const char* what;
        PoseKind kind;
        PoseJoint joint;
        float t;
        Vec3 roughly; // the limb's direction within 30 degrees
    };
    // +z is ahead. {0, -0.87, 0.5} is a limb swung 30 degrees forward from straight down, and {0,
    // -0.5, 0.87} one swung 60 degrees. The blow is sampled at 0.7, the point where the unit
    // controller's "Chop" event fires.
    const Case cases[] = {
        {"chop raises the right arm over the head", PoseKind::Chop, PoseJoint::RightArm, 0.5f, {0, 1, 0}},
        {"and the left with it", PoseKind::Chop, PoseJoint::LeftArm, 0.5f, {0, 1, 0.3f}},
        {"the blow lands ahead", PoseKind::Chop, PoseJoint::RightArm, 0.7f, {0, -0.5f, 0.87f}},
        {"a stride puts the left leg back", PoseKind::Walk, PoseJoint::LeftLeg, 0.25f, {0, -0.87f, -0.5f}},
        {"and the right leg forward", PoseKind::Walk, PoseJoint::RightLeg, 0.25f, {0, -0.87f, 0.5f}},
        {"arms swing against the legs", PoseKind::Walk, PoseJoint::LeftArm, 0.25f, {0, -0.82f, 0.57f}},
        {"half a stride later it swaps", PoseKind::Walk, PoseJoint::LeftLeg, 0.75f, {0, -0.87f, 0.5f}},
        {"idle barely moves", PoseKind::Idle, PoseJoint::RightArm, 0.5f, {0, -1, 0}},
        {"no pose keeps the rest", PoseKind::None, PoseJoint::RightArm, 0.5f, {0, -1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_LT(Vec3::Angle(LimbDirection(c.kind, c.joint, c.t), c.roughly), 30.0f) << c.what;
    Vec3 bodyUp = Quat::Euler(PoseAngles(PoseKind::Die, PoseJoint::Body, 1.0f)) * Vec3::Up();
    // A z above 0.95 puts the body's up axis within about 18 degrees of straight ahead.
    EXPECT_GT(bodyUp.z, 0.95f) << "the dead lie face down, ahead of where they stood";
}

TEST(PoseAngles, LoopingPosesMeetThemselvesAtTheWrap) {
    // Die is left out because it ends lying down and does not loop. In the others, a gap between 1
    // and 0 would show as a jump at each wrap.
    for (PoseKind kind : {PoseKind::Idle, PoseKind::Walk, PoseKind::Chop})
        for (int j = 0; j < POSE_JOINT_COUNT; ++j) {
            Vec3 start = PoseAngles(kind, static_cast<PoseJoint>(j), 0.0f);
            Vec3 end = PoseAngles(kind, static_cast<PoseJoint>(j), 1.0f);
            EXPECT_LT((start - end).Length(), 1e-4f) << static_cast<int>(kind) << " joint " << j;
        }
}

TEST(PoseAngles, TimeOutsideThePassIsClamped) {
    EXPECT_EQ(PoseAngles(PoseKind::Die, PoseJoint::Body, 3.0f),
              PoseAngles(PoseKind::Die, PoseJoint::Body, 1.0f));
    EXPECT_EQ(PoseAngles(PoseKind::Chop, PoseJoint::Tool, -1.0f),
              PoseAngles(PoseKind::Chop, PoseJoint::Tool, 0.0f));
}

class AnimatorPose : public AnimatorFixture {
protected:
    // A model with both arms and legs; the legs splay out at rest.
    Animator& MakeRigged(AnimatorControllerDef def) {
        Animator& a = MakeModel(std::move(def));
        for (const char* name : {"Body", "LeftArm", "RightArm"})
            a.Node().CreateChild(name);
        // A rest rotation other than identity lets a test tell a pose added to the rest from one
        // that replaces it.
        a.Node().CreateChild("LeftLeg").SetLocalEulerAngles({0, 0, -10});
        a.Node().CreateChild("RightLeg").SetLocalEulerAngles({0, 0, 10});
        return a;
    }
    // The joint must exist, since the result of FindChild is dereferenced unchecked.
    SceneNode& Joint(Animator& a, const char* name) { return *a.Node().FindChild(name); }
};

TEST_F(AnimatorPose, PosesComposeOnTheRestRotationWithoutAccumulating) {
    Animator& a = MakeRigged(UnitControllerDef());
    // This has to be read before the first step, while no pose has been applied yet.
    Quat rest = Joint(a, "LeftLeg").LocalRotation();
    a.SetTrigger("Run");
    FixedStepRunner quarter(scene, 0.5f / 4.0f); // a quarter stride per step
    quarter.RunFrames(1);
    // The order matters: the pose turns the joint within its rest frame, so the rest rotation
    // stands on the left.
    Quat expected = rest * Quat::Euler(PoseAngles(PoseKind::Walk, PoseJoint::LeftLeg, 0.25f));
    EXPECT_LT(Quat::Angle(Joint(a, "LeftLeg").LocalRotation(), expected), 0.01f);
    // 40 steps of 0.125 s make 5 s, or ten passes of the 0.5 s clip. A pose added to the previous
    // frame's rotation instead of the rest would have drifted by then.
    quarter.RunFrames(39); // ten strides later, at a stride's start again
    EXPECT_LT(Quat::Angle(Joint(a, "LeftLeg").LocalRotation(), rest), 0.01f);
}

TEST_F(AnimatorPose, AClipWithoutAPoseReturnsJointsToRestOnceThenLeavesThemAlone) {
    AnimatorControllerDef def = UnitControllerDef();
    def.states.push_back({"still", {"still", 1.0f, true, {}, PoseKind::None}, 1.0f, ""});
    def.triggers.push_back("Freeze");
    def.transitions.push_back({{}, "still", "Freeze", {}});
    Animator& a = MakeRigged(def);
    a.SetTrigger("Chop");
    runner.RunFrames(20);
    SceneNode& arm = Joint(a, "RightArm");
    // The arm was created without a rotation, so identity is its rest.
    EXPECT_GT(Quat::Angle(arm.LocalRotation(), Quat::Identity()), 10.0f);
    a.SetTrigger("Freeze");
    runner.RunFrames(1);
    EXPECT_LT(Quat::Angle(arm.LocalRotation(), Quat::Identity()), 0.01f);
    arm.SetLocalEulerAngles({0, 0, 45}); // other code may now turn it
    runner.RunFrames(5);
    EXPECT_NEAR(arm.LocalEulerAngles().z, 45.0f, 0.01f);
}

TEST_F(AnimatorPose, AJointThatHoldsStillIsLeftAloneUntilOtherCodeTurnsIt) {
    Animator& a = MakeRigged(UnitControllerDef());
    SceneNode& body = Joint(a, "Body"); // leans a steady 5 degrees in the walk
    SceneNode& badge = body.CreateChild("Badge");
    a.SetTrigger("Run");
    runner.RunFrames(2);
    const Quat leaning = body.LocalRotation();
    // Writing the body's rotation again, even with the same value, would change the version of
    // nodes below it. The version therefore shows whether the animator skipped the write.
    const uint64_t placed = badge.PlacementVersion();
    runner.RunFrames(5);
    EXPECT_EQ(badge.PlacementVersion(), placed) << "an unchanged pose keeps the placements below it";

    struct Case {
        const char* what;
        Quat turnedTo;
    };
    const Case cases[] = {
        {"turned away", Quat::Euler(0, 90, 0)},
        {"the same turn with zeros of the other sign", Quat{leaning.x, -leaning.y, -leaning.z, leaning.w}},
    };
    for (const Case& c : cases) {
        body.SetLocalRotation(c.turnedTo);
        runner.RunFrames(1);
        using Bits = std::array<uint32_t, 4>;
        // The comparison is by bits because 0 and -0 are equal as floats. An animator that used
        // float equality would take the second case as unchanged and leave the wrong signs in
        // place.
        EXPECT_EQ(std::bit_cast<Bits>(body.LocalRotation()), std::bit_cast<Bits>(leaning)) << c.what;
    }
}

TEST_F(AnimatorPose, JointsTheRigCannotFindAreSkipped) {
    Animator& a = MakeModel(UnitControllerDef());
    a.rig.tool = "";
    // "LeftArm2" must not be taken as a match, and a joint that is not found must not stop the
    // right arm from being posed.
    a.rig.leftArm = "NoSuchNode";
    SceneNode& right = a.Node().CreateChild("RightArm");
    SceneNode& left = a.Node().CreateChild("LeftArm2");
    a.SetTrigger("Chop");
    runner.RunFrames(30);
    EXPECT_GT(Quat::Angle(right.LocalRotation(), Quat::Identity()), 10.0f);
    EXPECT_EQ(left.LocalRotation(), Quat::Identity());
}

TEST_F(AnimatorPose, RigNodesAreFoundAnywhereUnderTheModel) {
    Animator& a = MakeModel(UnitControllerDef());
    // The arm sits three levels down, and its local rotation shows its own pose apart from any
    // turn of the Body above it.
    SceneNode& arm = a.Node().CreateChild("Body").CreateChild("Shoulder").CreateChild("RightArm");
    a.SetTrigger("Chop");
    runner.RunFrames(30);
    EXPECT_GT(Quat::Angle(arm.LocalRotation(), Quat::Identity()), 10.0f);
}

} // namespace
} // namespace dh::test
