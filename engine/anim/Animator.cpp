/*
 * Plays one state of a controller at a time and turns its clip's time into events, joint rotations
 * and IK calls. In each step Advance takes a transition if one is due, moves the state's time on
 * and fires the events it passed, poses the joints and then runs the IK hooks. Triggers and floats
 * are only stored when set; the step reads them. Event handlers may call back into the animator,
 * so generation, raised by each controller change, tells a running step that its state is stale. A
 * state of -1 means nothing plays.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/Animation.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace dh {

namespace {

// Bitwise, unlike ==, which takes -0 for +0: a skipped write must leave the very bits.
bool SameBits(float a, float b) {
    // memcpy, not std::bit_cast, which the web build's library lacks.
    uint32_t ua = 0;
    uint32_t ub = 0;
    std::memcpy(&ua, &a, sizeof ua);
    std::memcpy(&ub, &b, sizeof ub);
    return ua == ub;
}
bool SameBits(Vec3 a, Vec3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
bool SameBits(Quat a, Quat b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

} // namespace

void Animator::OnEnable() {
    GetScene().System<Animation>().Add(*this);
}

void Animator::OnDisable() {
    GetScene().System<Animation>().Remove(*this);
}

// Starts over even when given the same controller: triggers are cleared, floats return to their
// defaults and the first state is entered. A null or stateless controller leaves the state at -1.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller = std::move(c);
    ++generation;
    triggers.assign(controller ? controller->Triggers().size() : 0, false);
    floats.clear();
    if (controller)
        for (const FloatParameter& p : controller->Floats())
            floats.push_back(p.defaultValue);
    state = -1;
    stateTime = 0.0;
    if (controller && !controller->States().empty())
        Enter(0);
}

void Animator::LogUnknown(std::string_view what, std::string_view name) const {
    LogTagged("anim", Node().Name() + ": no " + std::string(what) + " \"" + std::string(name) + "\"");
}

// The trigger stays set until a transition spends it or ResetTrigger clears it. An unknown name,
// or no controller, is logged and changes nothing.
void Animator::SetTrigger(std::string_view name) {
    int i = controller ? controller->TriggerIndex(name) : -1;
    if (i < 0) {
        LogUnknown("trigger", name);
        return;
    }
    triggers[static_cast<size_t>(i)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = controller ? controller->TriggerIndex(name) : -1;
    if (i < 0) {
        LogUnknown("trigger", name);
        return;
    }
    triggers[static_cast<size_t>(i)] = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = controller ? controller->TriggerIndex(name) : -1;
    return i >= 0 && triggers[static_cast<size_t>(i)];
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = controller ? controller->FloatIndex(name) : -1;
    if (i < 0) {
        LogUnknown("float parameter", name);
        return;
    }
    // A float can scale a clip's speed, and an infinite one would leave stateTime infinite, so the
    // old value stays.
    if (!std::isfinite(value)) {
        LogTagged("anim",
                  Node().Name() + ": float parameter \"" + std::string(name) + "\" is not a number; kept");
        return;
    }
    floats[static_cast<size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    int i = controller ? controller->FloatIndex(name) : -1;
    return i < 0 ? 0.0f : floats[static_cast<size_t>(i)];
}

std::string_view Animator::CurrentStateName() const {
    if (!controller || state < 0)
        return {};
    return controller->States()[static_cast<size_t>(state)].name;
}

// Not wrapped or clamped: for a looping clip, 2.5 means halfway through the third pass.
float Animator::NormalizedTime() const {
    if (!controller || state < 0)
        return 0.0f;
    return static_cast<float>(stateTime / controller->States()[static_cast<size_t>(state)].clip.length);
}

// Needs a controller and a valid state, which the callers check first. With a length of 2 and a
// stateTime of 5, a looping clip gives 1 and any other gives 2.
double Animator::ClipTime() const {
    const AnimationClip& clip = controller->States()[static_cast<size_t>(state)].clip;
    if (!clip.loop)
        return std::min(stateTime, static_cast<double>(clip.length));
    return std::fmod(stateTime, static_cast<double>(clip.length));
}

std::vector<PlayingClip> Animator::CurrentClips() const {
    std::vector<PlayingClip> out;
    CurrentClips(out);
    return out;
}

void Animator::CurrentClips(std::vector<PlayingClip>& out) const {
    if (!controller || state < 0) {
        out.clear();
        return;
    }
    const AnimationClip& clip = controller->States()[static_cast<size_t>(state)].clip;
    // Reusing the element keeps the room it already has when a caller passes the same vector every
    // frame.
    out.resize(1);
    PlayingClip& playing = out.front();
    playing.name.assign(clip.name);
    playing.length = clip.length;
    playing.loop = clip.loop;
    playing.time = static_cast<float>(ClipTime());
    playing.weight = 1.0f;
}

void Animator::SetIKPositionWeight(AvatarGoal goal, float weight) {
    MutableGoal(goal).positionWeight = std::isfinite(weight) ? Clamp01(weight) : 0.0f;
}

void Animator::SetIKRotationWeight(AvatarGoal goal, float weight) {
    MutableGoal(goal).rotationWeight = std::isfinite(weight) ? Clamp01(weight) : 0.0f;
}

// ---- the frame step ----

void Animator::Advance(float dt) {
    if (!controller || state < 0)
        return;
    // Transitions come first, so a state entered now starts at 0 and already plays this step's dt.
    TakeTransition();
    uint64_t before = generation;
    AdvanceClip(dt);
    // A handler that swapped the controller or switched this animator off ends the step.
    if (generation != before || state < 0 || !IsActiveAndEnabled())
        return;
    ApplyPose();
    RunIK();
}

void Animator::Enter(int s) {
    state = s;
    stateTime = 0.0;
    // Lets the next AdvanceClip fire events placed at exactly 0 seconds, which its "later than
    // from" test would otherwise skip.
    passStartPending = true;
}

// Takes at most one transition per step: the first in the controller's order whose source state,
// trigger and conditions all match.
void Animator::TakeTransition() {
    for (const AnimatorController::ResolvedTransition& t : controller->Resolved()) {
        if (t.from.empty()) {
            // An empty source list matches any state but the target, so such a transition cannot
            // keep restarting its own state.
            if (t.to == state)
                continue;
        } else if (std::find(t.from.begin(), t.from.end(), state) == t.from.end()) {
            continue;
        }
        if (t.trigger >= 0 && !triggers[static_cast<size_t>(t.trigger)])
            continue;
        bool hold = true;
        for (const AnimatorController::ResolvedCondition& c : t.conditions) {
            float v = floats[static_cast<size_t>(c.parameter)];
            hold =
                hold && (c.compare == FloatCondition::Compare::Greater ? v > c.threshold : v < c.threshold);
        }
        if (!hold)
            continue;
        // Only the transition taken spends its trigger; one held back by a condition leaves it set
        // for a later step.
        if (t.trigger >= 0)
            triggers[static_cast<size_t>(t.trigger)] = false;
        Enter(t.to);
        return;
    }
}

void Animator::AdvanceClip(float dt) {
    const AnimatorState& s = controller->States()[static_cast<size_t>(state)];
    int speedParameter = controller->SpeedParameter(state);
    double speed =
        static_cast<double>(s.speed) *
        (speedParameter >= 0 ? static_cast<double>(floats[static_cast<size_t>(speedParameter)]) : 1.0);
    // Time never runs backwards: a negative speed freezes the clip, and the event scan below
    // relies on to not being less than from.
    if (!(speed > 0.0))
        speed = 0.0;
    double from = stateTime;
    double to = stateTime + std::max(0.0f, dt) * speed;
    bool inclusive = passStartPending;
    passStartPending = false;
    // Stored before any handler runs, so a handler that swaps the controller keeps the new state's
    // time of 0.
    stateTime = to;

    const std::vector<AnimatorController::TimedEvent>& events = controller->Events(state);
    if (events.empty())
        return;
    double length = s.clip.length;
    double firstPass = 0.0;
    double lastPass = 0.0;
    if (s.clip.loop) {
        firstPass = std::floor(from / length);
        lastPass = std::floor(to / length);
        // After a very long step only the last MAX_PASSES_PER_STEP passes fire events. The start
        // moves to the beginning of the first pass kept, inclusively, so an event at 0 seconds
        // there still fires.
        if (lastPass - firstPass >= MAX_PASSES_PER_STEP) {
            firstPass = lastPass - (MAX_PASSES_PER_STEP - 1);
            inclusive = true;
            from = firstPass * length;
        }
    }
    // Hold the controller: a handler may drop the last other owner.
    std::shared_ptr<const AnimatorController> keep = controller;
    uint64_t gen = generation;
    for (double pass = firstPass; pass <= lastPass; pass += 1.0)
        for (const AnimatorController::TimedEvent& e : events) {
            double at = pass * length + e.seconds;
            // The open start and closed end fire an event on a step boundary once. With a length
            // of 1 and a step from 0.9 to 1.2, an event at 0.1 is tried at 0.1, which is past, and
            // at 1.1, which fires.
            if ((at > from || (inclusive && at >= from)) && at <= to)
                if (!Dispatch(e.name, gen))
                    return;
        }
}

// Returns false once a handler has changed the controller or switched this animator off, which
// tells AdvanceClip to drop the remaining events.
bool Animator::Dispatch(const std::string& eventName, uint64_t generationAtStart) {
    // Components are freed only at the end of the frame, so during a step the node's list
    // can only grow: the ones there when the event began are the ones that hear it.
    size_t listeners = Node().Components().size();
    for (size_t i = 0; i < listeners; ++i) {
        if (generation != generationAtStart || !IsActiveAndEnabled())
            return false;
        // Fetched by index each time, since a handler may add components and so invalidate an
        // iterator.
        Component* c = Node().Components()[i].get();
        if (!c->IsDestroying() && c->IsActiveAndEnabled())
            c->OnAnimationEvent(eventName);
    }
    return generation == generationAtStart && IsActiveAndEnabled();
}

void Animator::ApplyPose() {
    // Binding happens once, on the first step to get here, and takes each joint's rotation at that
    // moment as its rest. A joint without a name or a matching node stays null and is skipped.
    if (!rigBound) {
        rigBound = true;
        for (int j = 0; j < POSE_JOINT_COUNT; ++j) {
            const std::string& name = rig.NodeName(static_cast<PoseJoint>(j));
            SceneNode* n = name.empty() ? nullptr : Node().FindDescendant(name);
            joints[static_cast<size_t>(j)] = {
                Ref<SceneNode>(n), n ? n->LocalRotation() : Quat::Identity(), false, {}, {}};
        }
    }
    const AnimationClip& clip = controller->States()[static_cast<size_t>(state)].clip;
    bool posing = clip.pose != PoseKind::None;
    // Without a pose the joints go back to rest once and are then left to other code.
    if (!posing && !posedLastFrame)
        return;
    posedLastFrame = posing;
    float t = static_cast<float>(ClipTime() / clip.length);
    for (int j = 0; j < POSE_JOINT_COUNT; ++j) {
        Joint& joint = joints[static_cast<size_t>(j)];
        SceneNode* n = joint.node.Get();
        if (!n)
            continue;
        Vec3 angles = posing ? PoseAngles(clip.pose, static_cast<PoseJoint>(j), t) : Vec3{};
        // The same angles on a joint nobody turned since would write the very same rotation:
        // leaving it spares the work and keeps the subtree's world placement cached.
        if (joint.written && SameBits(angles, joint.angles) && SameBits(n->LocalRotation(), joint.rotation))
            continue;
        Quat offset = posing ? Quat::Euler(angles) : Quat::Identity();
        // Built from the rest rotation, not the current one, so offsets do not add up from frame
        // to frame.
        n->SetLocalRotation(joint.rest * offset);
        joint.written = true;
        joint.angles = angles;
        // Read back from the node, so the next comparison is with what the node really holds.
        joint.rotation = n->LocalRotation();
    }
}

// Runs after the pose, so hooks see the posed joints. Weights are zeroed first: a hook must set
// its weights again in every step, or its goal fades to nothing.
void Animator::RunIK() {
    for (IKGoal& g : goals) {
        g.positionWeight = 0.0f;
        g.rotationWeight = 0.0f;
    }
    // Components are freed only at the end of the frame, so the node's list can only
    // grow under the hooks: those there when the pass began are the ones that hear it.
    size_t hooks = Node().Components().size();
    for (size_t i = 0; i < hooks; ++i) {
        Component* c = Node().Components()[i].get();
        if (!c->IsDestroying() && c->IsActiveAndEnabled())
            c->OnIK(0);
    }
}

} // namespace dh
