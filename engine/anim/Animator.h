#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Pose.h"
#include "engine/math/Quat.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

enum class AvatarGoal { LeftHand, RightHand };

// Where a hand should be, and how much that counts against the animation.
struct IKGoal {
    Vec3 position;               // world position
    Quat rotation;               // world rotation
    float positionWeight = 0.0f; // 0: the animation places the hand, 1: the goal does
    float rotationWeight = 0.0f; // 0 to 1, as above
};

// One clip that plays on the animator's layer now.
struct PlayingClip {
    std::string name;
    float length = 0.0f; // seconds of one pass
    bool loop = false;
    float time = 0.0f;   // seconds into the current pass, 0 to length
    float weight = 1.0f; // share of the pose, 0 to 1
};

// Plays a controller on its node: one layer, one state at a time. Each frame, in
// the Animation phase, the animator
//   1. takes the first transition that applies (triggers it takes are consumed),
//   2. advances the state's clip time by delta * speed * speed parameter, and sends
//      every event the time passed to the components of this node, in time order,
//   3. poses the rig's nodes from the clip's pose kind,
//   4. clears the hand goals' weights and calls OnIK(0) on the components of this
//      node, which set the goals for this frame.
// Events fire once per pass: a pass begins when the state is entered (an event at
// time 0 fires in the first step) and again at each loop; a step that spans several
// passes fires each pass's events, up to MAX_PASSES_PER_STEP passes (the earliest
// are skipped beyond that). A clip that does not loop fires its events once and
// holds its last moment. Only active, enabled components hear events and OnIK.
// Triggers stay set until a transition consumes them or ResetTrigger clears them; a
// transition from any state never re-enters the current state.
class Animator : public Component {
public:
    static constexpr int MAX_PASSES_PER_STEP = 64;

    // The model nodes that poses turn; read the first time the animator poses, when
    // their rest rotations are taken too.
    PoseRig rig;

    // Starts the controller's first state with its parameters at their defaults. A
    // handler may swap controllers mid-step; the old clip's remaining events are dropped.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller.get(); }

    // Parameters; a name the controller does not declare is logged and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetFloat(std::string_view name, float value); // a value that is not a number is ignored
    float GetFloat(std::string_view name) const;       // 0 for an unknown name

    // The current state; empty name and zero times without a controller.
    std::string_view CurrentStateName() const;
    bool IsInState(std::string_view name) const { return controller && CurrentStateName() == name; }
    // Seconds of clip time since the state was entered.
    float StateTime() const { return static_cast<float>(stateTime); }
    // StateTime over the clip length: the integer part counts finished passes.
    float NormalizedTime() const;
    // The clips playing now: the current state's clip, or none without a controller.
    // A fresh list on each call.
    std::vector<PlayingClip> CurrentClips() const;
    // The same into `out`, replacing what it held and reusing its room.
    void CurrentClips(std::vector<PlayingClip>& out) const;

    // Hand goals. Each IK pass starts them at weight 0; set them in OnIK.
    void SetIKPosition(AvatarGoal goal, Vec3 worldPosition) { MutableGoal(goal).position = worldPosition; }
    void SetIKRotation(AvatarGoal goal, Quat worldRotation) { MutableGoal(goal).rotation = worldRotation; }
    void SetIKPositionWeight(AvatarGoal goal, float weight); // clamped to 0..1
    void SetIKRotationWeight(AvatarGoal goal, float weight); // clamped to 0..1
    Vec3 GetIKPosition(AvatarGoal goal) const { return Goal(goal).position; }
    Quat GetIKRotation(AvatarGoal goal) const { return Goal(goal).rotation; }
    float GetIKPositionWeight(AvatarGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarGoal goal) const { return Goal(goal).rotationWeight; }
    const IKGoal& Goal(AvatarGoal goal) const { return goals[static_cast<size_t>(goal)]; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Animation;
    struct Joint {
        Ref<SceneNode> node;
        Quat rest;
        bool written = false; // the fields below hold this animator's last write to the node
        Vec3 angles;          // the pose's angles of that write
        Quat rotation;        // the local rotation it left
    };

    IKGoal& MutableGoal(AvatarGoal goal) { return goals[static_cast<size_t>(goal)]; }
    void Advance(float dt);
    void TakeTransition();
    void Enter(int state);
    void AdvanceClip(float dt);
    // False when a handler changed the controller or switched this animator off.
    bool Dispatch(const std::string& eventName, uint64_t generationAtStart);
    void ApplyPose();
    void RunIK();
    void LogUnknown(std::string_view what, std::string_view name) const;
    double ClipTime() const;

    std::shared_ptr<const AnimatorController> controller;
    uint64_t generation = 0; // bumped by SetController
    int state = -1;
    double stateTime = 0.0;
    bool passStartPending = false; // the next step's time window includes its start
    std::vector<bool> triggers;
    std::vector<float> floats;
    std::array<IKGoal, 2> goals{};
    std::array<Joint, POSE_JOINT_COUNT> joints{};
    bool rigBound = false;
    bool posedLastFrame = false; // a pose kind other than None turned the joints last step
};

} // namespace dh
