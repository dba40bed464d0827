/*
 * Turns an authored definition into a controller whose transitions, triggers and parameters are
 * already resolved to indices. Create works in a fixed order: it drops duplicate names, repairs
 * numbers, moves the definition into the controller and only then resolves names, because an index
 * must refer to the final lists. The speed and event tables run parallel to the states, the
 * resolved transitions to the ones kept. What is left out or changed is logged, and a controller
 * comes back even when nothing in it can play.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace dh {

namespace {

constexpr std::string_view TAG = "anim";

template <class T, class NameOf>
int IndexOf(const std::vector<T>& list, std::string_view name, NameOf nameOf) {
    for (size_t i = 0; i < list.size(); ++i)
        if (nameOf(list[i]) == name)
            return static_cast<int>(i);
    return -1;
}

// Keeps the first entry of each name in the authored order: "a", "b", "a" becomes "a", "b". The
// order matters for states, since the first one is where an animator starts.
template <class T, class NameOf>
void DropDuplicates(std::vector<T>& list, std::string_view what, NameOf nameOf) {
    std::vector<T> kept;
    for (T& item : list) {
        // Searches the entries kept so far, not the source list, whose earlier items have been
        // moved from.
        if (IndexOf(kept, nameOf(item), nameOf) >= 0) {
            LogTagged(TAG, "duplicate " + std::string(what) + " \"" + nameOf(item) + "\" ignored");
            continue;
        }
        kept.push_back(std::move(item));
    }
    list.swap(kept);
}

// The length is repaired before the events, since it is the upper limit for event times given in
// seconds.
void CheckState(AnimatorState& s) {
    AnimationClip& clip = s.clip;
    if (!std::isfinite(clip.length) || clip.length <= 0.0f) {
        LogTagged(TAG, "state \"" + s.name + "\": clip length must be above 0; using 1 s");
        clip.length = 1.0f;
    }
    if (!std::isfinite(s.speed) || s.speed < 0.0f) {
        LogTagged(TAG, "state \"" + s.name + "\": speed must be 0 or more; using 1");
        s.speed = 1.0f;
    }
    // Has to come before the range test: NaN compares false both ways, so it would pass as in
    // range and then break the ordering that the sort in Create relies on.
    std::erase_if(clip.events, [&](const ClipEvent& e) {
        if (std::isfinite(e.time))
            return false;
        LogTagged(TAG, "state \"" + s.name + "\": event \"" + e.name + "\" has no time; dropped");
        return true;
    });
    for (ClipEvent& e : clip.events) {
        float end = e.normalized ? 1.0f : clip.length;
        if (e.time < 0.0f || e.time > end) {
            LogTagged(TAG, "state \"" + s.name + "\": event \"" + e.name + "\" outside its clip; clamped");
            e.time = std::clamp(e.time, 0.0f, end);
        }
    }
}

} // namespace

int AnimatorController::StateIndex(std::string_view name) const {
    return IndexOf(def.states, name, [](const AnimatorState& s) -> const std::string& { return s.name; });
}

int AnimatorController::TriggerIndex(std::string_view name) const {
    return IndexOf(def.triggers, name, [](const std::string& s) -> const std::string& { return s; });
}

int AnimatorController::FloatIndex(std::string_view name) const {
    return IndexOf(def.floats, name, [](const FloatParameter& p) -> const std::string& { return p.name; });
}

std::shared_ptr<const AnimatorController> AnimatorController::Create(AnimatorControllerDef def) {
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<AnimatorController> c(new AnimatorController());
    DropDuplicates(def.states, "state", [](const AnimatorState& s) -> const std::string& { return s.name; });
    DropDuplicates(def.triggers, "trigger", [](const std::string& s) -> const std::string& { return s; });
    DropDuplicates(def.floats, "float parameter",
                   [](const FloatParameter& p) -> const std::string& { return p.name; });
    for (FloatParameter& p : def.floats)
        if (!std::isfinite(p.defaultValue)) {
            LogTagged(TAG, "float parameter \"" + p.name + "\" has no default value; using 0");
            p.defaultValue = 0.0f;
        }
    if (def.states.empty())
        LogTagged(TAG, "controller without states: its animators stay still");
    for (AnimatorState& s : def.states)
        CheckState(s);
    c->def = std::move(def);

    for (const AnimatorState& s : c->def.states) {
        int speed = -1;
        if (!s.speedParameter.empty()) {
            speed = c->FloatIndex(s.speedParameter);
            if (speed < 0)
                LogTagged(TAG, "state \"" + s.name + "\": no float parameter \"" + s.speedParameter + "\"");
        }
        // Pushed for states without a usable parameter too, so that a state's index is also its
        // index in this table.
        c->speedParameters.push_back(speed);
        std::vector<TimedEvent> timed;
        // An event at 0.7 of a 2 s clip is stored as 1.4 s.
        for (const ClipEvent& e : s.clip.events)
            timed.push_back({e.normalized ? e.time * s.clip.length : e.time, e.name});
        // Stable, so that events at the same time keep their authored order.
        std::stable_sort(timed.begin(), timed.end(),
                         [](const TimedEvent& a, const TimedEvent& b) { return a.seconds < b.seconds; });
        c->events.push_back(std::move(timed));
    }

    std::vector<AnimatorTransition> kept;
    for (AnimatorTransition& t : c->def.transitions) {
        auto drop = [&](const std::string& why) {
            LogTagged(TAG, "transition to \"" + t.to + "\" dropped: " + why);
        };
        ResolvedTransition r;
        r.to = c->StateIndex(t.to);
        if (r.to < 0) {
            drop("no such state");
            continue;
        }
        bool fromOk = true;
        // One unknown name drops the whole transition. Skipping just that name could leave the
        // list empty, which means "from any state".
        for (const std::string& name : t.from) {
            int i = c->StateIndex(name);
            if (i < 0) {
                drop("no state \"" + name + "\" to leave");
                fromOk = false;
                break;
            }
            r.from.push_back(i);
        }
        if (!fromOk)
            continue;
        r.trigger = -1;
        if (!t.trigger.empty()) {
            r.trigger = c->TriggerIndex(t.trigger);
            if (r.trigger < 0) {
                drop("no trigger \"" + t.trigger + "\"");
                continue;
            }
        }
        bool conditionsOk = true;
        for (const FloatCondition& fc : t.conditions) {
            int p = c->FloatIndex(fc.parameter);
            if (p < 0 || !std::isfinite(fc.threshold)) {
                drop("bad condition on \"" + fc.parameter + "\"");
                conditionsOk = false;
                break;
            }
            r.conditions.push_back({p, fc.compare, fc.threshold});
        }
        if (!conditionsOk)
            continue;
        // With neither, nothing would hold the transition back and it would apply at every step.
        if (r.trigger < 0 && r.conditions.empty()) {
            drop("it needs a trigger or a condition");
            continue;
        }
        // Both lists grow together, so index i means the same transition in each. The move comes
        // last because drop still reads t.to.
        c->resolved.push_back(std::move(r));
        kept.push_back(std::move(t));
    }
    c->def.transitions.swap(kept);
    return c;
}

} // namespace dh
