#pragma once

#include "engine/math/Vec3.h"

#include <string>

namespace dh {

// Procedural poses that clips drive: each kind turns a few named model nodes as a
// function of the clip's normalised time, so that models built from primitives move
// without skinned data.
enum class PoseKind {
    None, // the joints stay at their rest rotations
    Idle, // slow breathing sway; loops
    Walk, // legs and arms swing in opposite phase, one stride per pass; loops
    Chop, // both arms and the tool raised over the head, then brought down; the blow lands at 0.7
    Die,  // the body tips forward and the limbs go slack; meant for a clip that does not loop
};

// The model nodes a pose turns.
enum class PoseJoint { Body, LeftArm, RightArm, LeftLeg, RightLeg, Tool };
inline constexpr int POSE_JOINT_COUNT = 6;

// Names of the animator node's descendants that play each joint. An empty name, or
// one that names no node, leaves that joint alone. The tool is usually a child of
// the right arm and so also follows it; Body is the pivot of the fall in Die, so
// make it the parent of the limbs for the whole model to topple.
struct PoseRig {
    std::string body = "Body";
    std::string leftArm = "LeftArm";
    std::string rightArm = "RightArm";
    std::string leftLeg = "LeftLeg";
    std::string rightLeg = "RightLeg";
    std::string tool = "Tool";

    const std::string& NodeName(PoseJoint joint) const;
};

// Euler angles in degrees that `kind` gives `joint` at `normalizedTime` (clamped to
// 0..1), applied on top of the joint's rest rotation: rest * Quat::Euler(angles).
// Looping kinds give the same angles at 0 and 1.
Vec3 PoseAngles(PoseKind kind, PoseJoint joint, float normalizedTime);

} // namespace dh
