#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dh::test {

// Hears the animator's events and IK passes on the model node.
class EventRecorder : public Component {
public:
    std::vector<std::string> heard;
    std::vector<float> heardAtStateTime; // the animator's state time when each event arrived
    int ikPasses = 0;
    int lastIKLayer = -1;
    std::function<void(EventRecorder&, std::string_view)> onEvent;
    std::function<void(EventRecorder&)> onIK;

    void OnAnimationEvent(std::string_view name) override {
        heard.emplace_back(name);
        if (Animator* a = GetComponent<Animator>())
            heardAtStateTime.push_back(a->StateTime());
        if (onEvent)
            onEvent(*this, name);
    }
    void OnIK(int layer) override {
        ++ikPasses;
        lastIKLayer = layer;
        if (onIK)
            onIK(*this);
    }
    int Count(std::string_view name) const {
        int n = 0;
        for (const std::string& h : heard)
            n += h == name ? 1 : 0;
        return n;
    }
};

// The shape of a unit's controller: idle, run, chop and dead, moved by "Run",
// "Chop", "Stop" and "Dead", with a "Chop" event at 0.7 of each chop pass.
inline AnimatorControllerDef UnitControllerDef() {
    AnimatorControllerDef def;
    def.states = {
        {"idle", {"idle", 2.0f, true, {}, PoseKind::Idle}, 1.0f, ""},
        {"run", {"run", 0.5f, true, {}, PoseKind::Walk}, 1.0f, "SpeedRun"},
        {"chop", {"chop", 1.0f, true, {{"Chop", 0.7f, true}}, PoseKind::Chop}, 1.0f, "SpeedChop"},
        {"dead", {"die", 1.5f, false, {}, PoseKind::Die}, 1.0f, ""},
    };
    def.transitions = {
        {{}, "dead", "Dead", {}},
        {{"idle", "chop"}, "run", "Run", {}},
        {{"idle", "run"}, "chop", "Chop", {}},
        {{"run", "chop"}, "idle", "Stop", {}},
    };
    def.triggers = {"Run", "Chop", "Stop", "Dead"};
    def.floats = {{"SpeedRun", 1.0f}, {"SpeedChop", 1.0f}};
    return def;
}

class AnimatorFixture : public ::testing::Test {
protected:
    // A model node with an animator playing `def` and a recorder beside it.
    Animator& MakeModel(AnimatorControllerDef def, const std::string& name = "model") {
        SceneNode& node = scene.CreateNode(name);
        Animator& a = node.AddComponent<Animator>();
        a.SetController(AnimatorController::Create(std::move(def)));
        recorder = &node.AddComponent<EventRecorder>();
        return a;
    }

    Scene scene;
    FixedStepRunner runner{scene};
    EventRecorder* recorder = nullptr;
};

} // namespace dh::test
