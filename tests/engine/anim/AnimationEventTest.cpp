/*
 * Checks when an Animator delivers clip events and which components hear them. Each test gives a
 * model a clip with events, steps the scene through a FixedStepRunner and reads what the
 * EventRecorder on the model node collected. Tests that need long steps put a second runner over
 * the fixture's scene, so that one step can cover several events or whole passes. The last tests
 * act from inside the event handler, where a new trigger, controller or node state meets a step
 * that is still being played.
 */
#include "engine/anim/AnimatorFixture.h"

#include <gtest/gtest.h>

namespace dh::test {
namespace {

using AnimationEvents = AnimatorFixture;

// The flag in a ClipEvent picks the unit of its time: true is a fraction of the clip, false is
// seconds.
AnimatorControllerDef OneClip(float length, bool loop, std::vector<ClipEvent> events) {
    AnimatorControllerDef def;
    def.states = {{"only", {"clip", length, loop, std::move(events), PoseKind::None}, 1.0f, ""}};
    return def;
}

TEST_F(AnimationEvents, FireOncePerPassAtTheirTimes) {
    struct Case {
        const char* what;
        float length;
        bool loop;
        ClipEvent event;
        float dt;
        int steps;
        int expected;
    };
    // 170 steps of 1/60 s play about 2.83 s. An event at 0.7 of a 1 s clip is due at 0.7, 1.7 and
    // 2.7, one at the start at 0, 1 and 2, and one at the very end at 1 and 2. In the 0.5 s clip,
    // 0.35 s comes due five times, last at 2.35, since 2.85 is out of reach. The final case would
    // play 1000 passes in one step, so the cap decides its count.
    const Case cases[] = {
        {"loop, mid-pass", 1.0f, true, {"E", 0.7f, true}, 1.0f / 60, 170, 3},
        {"loop, at the start: entry and each wrap", 1.0f, true, {"E", 0.0f, true}, 1.0f / 60, 170, 3},
        {"loop, at the very end", 1.0f, true, {"E", 1.0f, true}, 1.0f / 60, 170, 2},
        {"loop, seconds", 0.5f, true, {"E", 0.35f, false}, 1.0f / 60, 170, 5},
        {"loop, steps that land on it", 1.0f, true, {"E", 0.7f, true}, 0.35f, 6, 2},
        {"loop, one step over three passes", 1.0f, true, {"E", 0.7f, true}, 3.5f, 1, 3},
        {"loop, steps longer than a pass", 1.0f, true, {"E", 0.7f, true}, 1.3f, 3, 4},
        {"loop, zero steps only reach the start", 1.0f, true, {"E", 0.0f, true}, 0.0f, 10, 1},
        {"once, mid-clip", 1.0f, false, {"E", 0.5f, true}, 1.0f / 60, 180, 1},
        {"once, at the end", 1.0f, false, {"E", 1.0f, true}, 1.0f / 60, 180, 1},
        {"once, one long step", 1.0f, false, {"E", 0.5f, true}, 10.0f, 1, 1},
        {"loop, a pause far longer than the cap",
         0.01f,
         true,
         {"E", 0.0f, true},
         10.0f,
         1,
         Animator::MAX_PASSES_PER_STEP},
    };
    for (const Case& c : cases) {
        Scene local;
        FixedStepRunner run(local, c.dt);
        SceneNode& node = local.CreateNode("model");
        node.AddComponent<Animator>().SetController(
            AnimatorController::Create(OneClip(c.length, c.loop, {c.event})));
        // This is still in time for an event at 0, because the first step delivers it, not
        // SetController.
        auto& rec = node.AddComponent<EventRecorder>();
        run.RunFrames(c.steps);
        EXPECT_EQ(rec.Count("E"), c.expected) << c.what;
    }
}

TEST_F(AnimationEvents, ChopArrivesInTheStepThatPassesSevenTenthsOfEachPass) {
    Animator& a = MakeModel(UnitControllerDef());
    a.SetTrigger("Chop");
    runner.RunFrames(200);
    ASSERT_EQ(recorder->heard, (std::vector<std::string>{"Chop", "Chop", "Chop"}));
    // StateTime grows across passes instead of wrapping, so the events are due at 0.7, 1.7 and 2.7
    // s and each must be heard less than one step late.
    for (size_t i = 0; i < 3; ++i) {
        float due = 0.7f + static_cast<float>(i);
        EXPECT_GE(recorder->heardAtStateTime[i], due);
        EXPECT_LT(recorder->heardAtStateTime[i], due + runner.Step());
    }
}

TEST_F(AnimationEvents, EventsOfOneStepArriveInTimeOrderAcrossTheWrap) {
    FixedStepRunner slow(scene, 0.6f);
    // The events are listed out of time order, so delivery in authored order would put "late"
    // first. The second step must finish the old pass at 0.9 before it starts the next one at 0.1.
    MakeModel(OneClip(1.0f, true, {{"late", 0.9f, true}, {"early", 0.1f, true}, {"mid", 0.5f, true}}));
    slow.RunFrames(3); // 0 to 0.6, 0.6 to 1.2 across the wrap, 1.2 to 1.8
    std::vector<std::string> expected = {"early", "mid", "late", "early", "mid"};
    EXPECT_EQ(recorder->heard, expected);
}

TEST_F(AnimationEvents, EventsAtTheStartOfAClipFireInTheStepThatEntersIt) {
    AnimatorControllerDef def = UnitControllerDef();
    // Index 2 is the chop state, and this replaces its event at 0.7.
    def.states[2].clip.events = {{"Swing", 0.0f, true}};
    Animator& a = MakeModel(def);
    runner.RunFrames(5);
    a.SetTrigger("Chop");
    runner.RunFrames(1);
    EXPECT_EQ(recorder->Count("Swing"), 1);
}

TEST_F(AnimationEvents, EveryActiveHandlerOnTheModelNodeHearsThemAndNoOtherNode) {
    Animator& a = MakeModel(UnitControllerDef());
    SceneNode& model = a.Node();
    auto& second = model.AddComponent<EventRecorder>();
    auto& disabled = model.AddComponent<EventRecorder>();
    disabled.SetEnabled(false);
    auto& child = model.CreateChild("child").AddComponent<EventRecorder>();
    auto& parent = scene.CreateNode("unit").AddComponent<EventRecorder>();
    model.SetParent(&parent.Node());
    a.SetTrigger("Chop");
    // At 1/60 s a step this plays 1 s, which passes 0.7 once and stops short of 1.7.
    runner.RunFrames(60);
    EXPECT_EQ(recorder->Count("Chop"), 1);
    EXPECT_EQ(second.Count("Chop"), 1);
    EXPECT_EQ(disabled.Count("Chop"), 0);
    EXPECT_EQ(child.Count("Chop"), 0);
    EXPECT_EQ(parent.Count("Chop"), 0);
}

TEST_F(AnimationEvents, AHandlerTriggeringAChangeTakesEffectOnTheNextStep) {
    Animator& a = MakeModel(UnitControllerDef());
    recorder->onEvent = [&](EventRecorder&, std::string_view) { a.SetTrigger("Run"); };
    a.SetTrigger("Chop");
    runner.RunUntil([&] { return recorder->Count("Chop") == 1; }, 100);
    EXPECT_TRUE(a.IsInState("chop"));
    // A step picks its transition before it plays time and delivers events, so a trigger set by a
    // handler waits for the following step.
    runner.RunFrames(1);
    EXPECT_TRUE(a.IsInState("run"));
}

TEST_F(AnimationEvents, AHandlerSwappingTheControllerDropsTheRestOfThePass) {
    FixedStepRunner slow(scene, 1.0f);
    Animator& a = MakeModel(OneClip(1.0f, true, {{"first", 0.2f, true}, {"second", 0.6f, true}}));
    recorder->onEvent = [&](EventRecorder&, std::string_view name) {
        if (name == "first")
            a.SetController(AnimatorController::Create(OneClip(1.0f, true, {{"other", 0.5f, true}})));
    };
    // This step covers both 0.2 and 0.6, but the swap at 0.2 drops "second". The new clip starts
    // from zero on the next step, which then reaches its event at 0.5.
    slow.RunFrames(1);
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"first"});
    slow.RunFrames(1);
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"first", "other"}));
}

TEST_F(AnimationEvents, AHandlerDeactivatingOrDestroyingTheModelIsSafe) {
    FixedStepRunner slow(scene, 3.0f);
    Animator& a = MakeModel(OneClip(1.0f, true, {{"E", 0.5f, true}}));
    recorder->onEvent = [&](EventRecorder& r, std::string_view) {
        // The recorder appends to heard before it calls onEvent, so the first event sees a size of
        // 1.
        if (r.heard.size() == 1)
            a.Node().SetActive(false);
    };
    slow.RunFrames(1);
    EXPECT_EQ(recorder->Count("E"), 1); // the other two passes of this step are not heard
    EXPECT_EQ(recorder->ikPasses, 0);

    // MakeModel points recorder at the new model's recorder, so the handler below belongs to
    // "other".
    Animator& b = MakeModel(OneClip(1.0f, true, {{"E", 0.5f, true}}), "other");
    recorder->onEvent = [&](EventRecorder&, std::string_view) { Destroy(b.Node()); };
    // The handler destroys the node that owns the recorder, so recorder must not be read after
    // this.
    slow.RunFrames(2);
    EXPECT_EQ(scene.FindNode("other"), nullptr);
}

} // namespace
} // namespace dh::test
