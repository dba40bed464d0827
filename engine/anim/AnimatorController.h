#pragma once

#include "engine/anim/Pose.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// A named moment of a clip. Components on the animator's node hear it through
// Component::OnAnimationEvent once each time a pass of the clip reaches it.
struct ClipEvent {
    std::string name;       // what handlers hear, e.g. "Chop"
    float time = 0.0f;      // when in the pass: see `normalized`
    bool normalized = true; // time is a fraction of the clip length, 0 to 1; else seconds from the pass start
};

struct AnimationClip {
    std::string name;              // what the playing-clip query reports, e.g. "run"
    float length = 1.0f;           // seconds of one pass at speed 1, > 0
    bool loop = false;             // passes repeat; otherwise the clip holds its last moment
    std::vector<ClipEvent> events; // any order; times inside the pass
    PoseKind pose = PoseKind::None;
};

struct AnimatorState {
    std::string name; // unique in the controller
    AnimationClip clip;
    float speed = 1.0f;         // playback rate, >= 0
    std::string speedParameter; // float parameter multiplying the speed ("SpeedChop"); empty: none
};

struct FloatCondition {
    enum class Compare { Greater, Less };
    std::string parameter;
    Compare compare = Compare::Greater; // strict: the value must be above (below) the threshold
    float threshold = 0.0f;
};

// A move to state `to`, taken by the animator's step when the trigger is set (if one
// is named) and every condition holds. A taken transition consumes its trigger.
struct AnimatorTransition {
    std::vector<std::string> from; // states it leaves; empty: any state other than `to`
    std::string to;
    std::string trigger;                    // empty: the conditions alone decide
    std::vector<FloatCondition> conditions; // all must hold; a transition needs a trigger or a condition
};

struct FloatParameter {
    std::string name;
    float defaultValue = 0.0f;
};

// Everything a controller is authored with.
struct AnimatorControllerDef {
    std::vector<AnimatorState> states;           // the first one is where an animator starts
    std::vector<AnimatorTransition> transitions; // tried in this order, the first that applies is taken
    std::vector<std::string> triggers;
    std::vector<FloatParameter> floats;
};

// A checked controller, shared read-only by every animator that plays it. Create
// logs what cannot work and leaves it out, so that an animator never meets it:
// clip lengths and speeds that are not positive numbers fall back to 1 (speed may be
// 0), event times are clamped into their pass, transitions naming unknown states or
// undeclared parameters are dropped, duplicate names after the first are ignored.
class AnimatorController {
public:
    static std::shared_ptr<const AnimatorController> Create(AnimatorControllerDef def);

    const std::vector<AnimatorState>& States() const { return def.states; }
    const std::vector<AnimatorTransition>& Transitions() const { return def.transitions; }
    const std::vector<std::string>& Triggers() const { return def.triggers; }
    const std::vector<FloatParameter>& Floats() const { return def.floats; }

    // Index of a state, trigger or float by name; -1 when there is none.
    int StateIndex(std::string_view name) const;
    int TriggerIndex(std::string_view name) const;
    int FloatIndex(std::string_view name) const;

    // Per transition, the state indices it leaves (empty: any) and its target, trigger
    // and condition parameters as indices, resolved once at creation.
    struct ResolvedCondition {
        int parameter;
        FloatCondition::Compare compare;
        float threshold;
    };
    struct ResolvedTransition {
        std::vector<int> from;
        int to;
        int trigger; // -1: none
        std::vector<ResolvedCondition> conditions;
    };
    const std::vector<ResolvedTransition>& Resolved() const { return resolved; }
    // Per state, the speed parameter's index, -1 for none.
    int SpeedParameter(int state) const { return speedParameters[static_cast<size_t>(state)]; }
    // Per state, its clip's events sorted by time, in seconds from the pass start.
    struct TimedEvent {
        float seconds;
        std::string name;
    };
    const std::vector<TimedEvent>& Events(int state) const { return events[static_cast<size_t>(state)]; }

private:
    AnimatorController() = default;

    AnimatorControllerDef def;
    std::vector<ResolvedTransition> resolved;
    std::vector<int> speedParameters;
    std::vector<std::vector<TimedEvent>> events;
};

} // namespace dh
