#include "engine/anim/Pose.h"

#include <array>
#include <span>

namespace dh {

namespace {

constexpr int MAX_POSE_KEYS = 5;

struct PoseKey {
    float time;    // normalised clip time
    float degrees; // angle about the channel's axis
};

// One joint's angle about one local axis over a pass: keys eased into each other
// (smoothstep between neighbours), so extremes are held softly as a limb turns back.
struct PoseChannel {
    PoseKind kind;
    PoseJoint joint;
    int axis;     // 0 = x, 1 = y, 2 = z
    int keyCount; // used entries of keys, 1 to MAX_POSE_KEYS
    PoseKey keys[MAX_POSE_KEYS];

    std::span<const PoseKey> Keys() const { return {keys, static_cast<size_t>(keyCount)}; }
};

// The sign of x angles: an arm or leg hanging along -y swings forward for negative
// angles about x, backward for positive ones.
constexpr PoseChannel CHANNELS[] = {
    {PoseKind::Idle, PoseJoint::Body, 0, 3, {{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 0.0f}}},
    {PoseKind::Idle, PoseJoint::LeftArm, 2, 3, {{0.0f, -3.0f}, {0.5f, -6.0f}, {1.0f, -3.0f}}},
    {PoseKind::Idle, PoseJoint::RightArm, 2, 3, {{0.0f, 3.0f}, {0.5f, 6.0f}, {1.0f, 3.0f}}},

    {PoseKind::Walk, PoseJoint::Body, 0, 2, {{0.0f, 5.0f}, {1.0f, 5.0f}}},
    {PoseKind::Walk,
     PoseJoint::LeftLeg,
     0,
     5,
     {{0.0f, 0.0f}, {0.25f, 30.0f}, {0.5f, 0.0f}, {0.75f, -30.0f}, {1.0f, 0.0f}}},
    {PoseKind::Walk,
     PoseJoint::RightLeg,
     0,
     5,
     {{0.0f, 0.0f}, {0.25f, -30.0f}, {0.5f, 0.0f}, {0.75f, 30.0f}, {1.0f, 0.0f}}},
    {PoseKind::Walk,
     PoseJoint::LeftArm,
     0,
     5,
     {{0.0f, 0.0f}, {0.25f, -35.0f}, {0.5f, 0.0f}, {0.75f, 35.0f}, {1.0f, 0.0f}}},
    {PoseKind::Walk,
     PoseJoint::RightArm,
     0,
     5,
     {{0.0f, 0.0f}, {0.25f, 35.0f}, {0.5f, 0.0f}, {0.75f, -35.0f}, {1.0f, 0.0f}}},

    {PoseKind::Chop,
     PoseJoint::RightArm,
     0,
     4,
     {{0.0f, -30.0f}, {0.5f, -170.0f}, {0.7f, -60.0f}, {1.0f, -30.0f}}},
    {PoseKind::Chop,
     PoseJoint::LeftArm,
     0,
     4,
     {{0.0f, -30.0f}, {0.5f, -150.0f}, {0.7f, -50.0f}, {1.0f, -30.0f}}},
    {PoseKind::Chop, PoseJoint::Tool, 0, 4, {{0.0f, 0.0f}, {0.5f, -30.0f}, {0.7f, 20.0f}, {1.0f, 0.0f}}},
    {PoseKind::Chop, PoseJoint::Body, 0, 4, {{0.0f, 0.0f}, {0.5f, -8.0f}, {0.7f, 12.0f}, {1.0f, 0.0f}}},

    {PoseKind::Die, PoseJoint::Body, 0, 3, {{0.0f, 0.0f}, {0.8f, 85.0f}, {1.0f, 85.0f}}},
    {PoseKind::Die, PoseJoint::LeftArm, 2, 2, {{0.0f, 0.0f}, {1.0f, -40.0f}}},
    {PoseKind::Die, PoseJoint::RightArm, 2, 2, {{0.0f, 0.0f}, {1.0f, 40.0f}}},
    {PoseKind::Die, PoseJoint::LeftLeg, 0, 2, {{0.0f, 0.0f}, {1.0f, -15.0f}}},
    {PoseKind::Die, PoseJoint::RightLeg, 0, 2, {{0.0f, 0.0f}, {1.0f, -15.0f}}},
};

constexpr int POSE_KIND_COUNT = static_cast<int>(PoseKind::Die) + 1;

// The channel that sets each axis of a joint in a pose, if any: the last of the table's
// for that axis, looked up once instead of scanning the table at every joint of every frame.
struct JointChannels {
    const PoseChannel* byAxis[3] = {nullptr, nullptr, nullptr};
};
using ChannelIndex = std::array<std::array<JointChannels, POSE_JOINT_COUNT>, POSE_KIND_COUNT>;

constexpr ChannelIndex INDEX = [] {
    ChannelIndex index{};
    for (const PoseChannel& c : CHANNELS)
        index[static_cast<size_t>(c.kind)][static_cast<size_t>(c.joint)].byAxis[c.axis] = &c;
    return index;
}();

float Evaluate(std::span<const PoseKey> keys, float t) {
    if (t <= keys.front().time)
        return keys.front().degrees;
    for (size_t i = 1; i < keys.size(); ++i) {
        const PoseKey& a = keys[i - 1];
        const PoseKey& b = keys[i];
        if (t > b.time)
            continue;
        float s = (t - a.time) / (b.time - a.time);
        s = s * s * (3.0f - 2.0f * s);
        return a.degrees + (b.degrees - a.degrees) * s;
    }
    return keys.back().degrees;
}

} // namespace

const std::string& PoseRig::NodeName(PoseJoint joint) const {
    switch (joint) {
    case PoseJoint::Body:
        return body;
    case PoseJoint::LeftArm:
        return leftArm;
    case PoseJoint::RightArm:
        return rightArm;
    case PoseJoint::LeftLeg:
        return leftLeg;
    case PoseJoint::RightLeg:
        return rightLeg;
    case PoseJoint::Tool:
        return tool;
    }
    return tool; // not reached: every joint is named above
}

Vec3 PoseAngles(PoseKind kind, PoseJoint joint, float normalizedTime) {
    int k = static_cast<int>(kind);
    int j = static_cast<int>(joint);
    if (k < 0 || k >= POSE_KIND_COUNT || j < 0 || j >= POSE_JOINT_COUNT)
        return {};
    float t = Clamp01(normalizedTime);
    float angles[3] = {0.0f, 0.0f, 0.0f};
    const JointChannels& channels = INDEX[static_cast<size_t>(k)][static_cast<size_t>(j)];
    for (int axis = 0; axis < 3; ++axis)
        if (const PoseChannel* c = channels.byAxis[axis])
            angles[axis] = Evaluate(c->Keys(), t);
    return {angles[0], angles[1], angles[2]};
}

} // namespace dh
