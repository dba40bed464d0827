/*
 * Checks how an Animator moves between states and plays their clips. Tests set triggers and
 * floats, run fixed steps and then read the state, its time and the clip being played. A step
 * takes at most one transition, then plays time in the state it ended up in, so a newly entered
 * state already has one step on its clock. Triggers stay set until a transition uses them or they
 * are reset. Table tests build a new Scene for each case, so that no state or trigger carries
 * over.
 */
#include "engine/anim/AnimatorFixture.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace dh::test {
namespace {

using AnimatorTransitions = AnimatorFixture;

TEST_F(AnimatorTransitions, TriggersMoveTheUnitControllerAsAuthored) {
    struct Case {
        std::vector<std::string> triggers; // one per frame
        const char* expected;
    };
    // The first row runs no frame at all, so it shows that a controller starts in its first state.
    // In the third, idle goes to run on "Run", and "Chop" then leads from run to chop.
    const Case cases[] = {
        {{}, "idle"},
        {{"Run"}, "run"},
        {{"Run", "Chop"}, "chop"},
        {{"Run", "Chop", "Stop"}, "idle"},
        {{"Chop", "Run"}, "run"},
        {{"Run", "Dead"}, "dead"},
        {{"Chop", "Dead", "Run"}, "dead"}, // nothing leaves dead
        {{"Stop"}, "idle"},                // no transition from idle on Stop
    };
    for (const Case& c : cases) {
        Scene local;
        FixedStepRunner run(local);
        Animator& a = local.CreateNode("model").AddComponent<Animator>();
        a.SetController(AnimatorController::Create(UnitControllerDef()));
        std::string path;
        for (const std::string& t : c.triggers) {
            a.SetTrigger(t);
            // One frame per trigger keeps them from competing within a step.
            run.RunFrames(1);
            path += t + " ";
        }
        EXPECT_EQ(a.CurrentStateName(), c.expected) << path;
    }
}

TEST_F(AnimatorTransitions, ATakenTransitionConsumesItsTriggerAndAnUnusedOneStaysSet) {
    Animator& a = MakeModel(UnitControllerDef());
    a.SetTrigger("Run");
    runner.RunFrames(1);
    EXPECT_TRUE(a.IsInState("run"));
    EXPECT_FALSE(a.IsTriggerSet("Run"));

    // Dead units hear "Run" from states that keep running; it waits, harmless.
    a.SetTrigger("Dead");
    runner.RunFrames(1);
    a.SetTrigger("Run");
    // "Run" lists idle and chop as its sources, so dead never uses it up.
    runner.RunFrames(3);
    EXPECT_TRUE(a.IsInState("dead"));
    EXPECT_TRUE(a.IsTriggerSet("Run"));
    a.ResetTrigger("Run");
    EXPECT_FALSE(a.IsTriggerSet("Run"));
}

TEST_F(AnimatorTransitions, AStaleTriggerFiresOnTheFirstStateThatTakesItUnlessReset) {
    for (bool reset : {false, true}) {
        Scene local;
        FixedStepRunner run(local);
        Animator& a = local.CreateNode("model").AddComponent<Animator>();
        a.SetController(AnimatorController::Create(UnitControllerDef()));
        a.SetTrigger("Stop"); // idle has no way out on Stop: it stays set
        run.RunFrames(1);
        if (reset)
            a.ResetTrigger("Stop");
        a.SetTrigger("Run");
        // Two frames are needed. The first takes "Run" into the run state, and in the second a
        // "Stop" that was not reset leads straight back to idle.
        run.RunFrames(2);
        EXPECT_EQ(a.CurrentStateName(), reset ? "run" : "idle") << "reset " << reset;
    }
}

TEST_F(AnimatorTransitions, OneTransitionPerStepInAuthoredOrder) {
    Animator& a = MakeModel(UnitControllerDef());
    a.SetTrigger("Chop");
    // The order of the SetTrigger calls does not matter: "Chop" is set first, yet the transition
    // listed earlier wins. "Chop" then waits and is taken from run on the next step.
    a.SetTrigger("Run"); // "Run" is authored before "Chop"
    runner.RunFrames(1);
    EXPECT_TRUE(a.IsInState("run"));
    EXPECT_TRUE(a.IsTriggerSet("Chop"));
    runner.RunFrames(1);
    EXPECT_TRUE(a.IsInState("chop"));
}

TEST_F(AnimatorTransitions, AnAnyStateTransitionDoesNotRestartItsOwnTarget) {
    Animator& a = MakeModel(UnitControllerDef());
    a.SetTrigger("Dead");
    // 30 frames put the state time at about 0.5 s, well inside the 1.5 s clip. A restart would
    // drop it to a single step, and a clip already at its end could not show growth.
    runner.RunFrames(30);
    float before = a.StateTime();
    a.SetTrigger("Dead");
    runner.RunFrames(1);
    EXPECT_TRUE(a.IsInState("dead"));
    EXPECT_GT(a.StateTime(), before);
}

TEST_F(AnimatorTransitions, AnExplicitSelfTransitionRestartsTheState) {
    AnimatorControllerDef def = UnitControllerDef();
    // Naming chop as its own source is what permits the restart. An empty source list, which
    // matches any state, does not lead back into its own target.
    def.transitions.push_back({{"chop"}, "chop", "Chop", {}});
    Animator& a = MakeModel(def);
    a.SetTrigger("Chop");
    runner.RunFrames(30);
    a.SetTrigger("Chop");
    runner.RunFrames(1);
    // The step that restarts the state also plays it, so the time is one step and not zero.
    EXPECT_NEAR(a.StateTime(), runner.Step(), 1e-5f);
}

TEST_F(AnimatorTransitions, FloatThresholdsChooseIdleOrWalk) {
    AnimatorControllerDef def;
    def.states = {{"idle", {"idle", 1.0f, true, {}, PoseKind::Idle}, 1.0f, ""},
                  {"walk", {"walk", 1.0f, true, {}, PoseKind::Walk}, 1.0f, ""}};
    using C = FloatCondition::Compare;
    // With an empty trigger name the condition alone decides, so these transitions are tested on
    // each step without anything being used up.
    def.transitions = {{{"idle"}, "walk", "", {{"Speed", C::Greater, 0.1f}}},
                       {{"walk"}, "idle", "", {{"Speed", C::Less, 0.1f}}}};
    def.floats = {{"Speed", 0.0f}};
    Animator& a = MakeModel(def);
    struct Step {
        float speed;
        const char* expected;
    };
    // Strict comparisons: at exactly the threshold neither transition is taken.
    const Step steps[] = {{0.0f, "idle"}, {0.1f, "idle"},  {0.5f, "walk"}, {0.1f, "walk"},
                          {3.0f, "walk"}, {0.05f, "idle"}, {-1.0f, "idle"}};
    // The rows share one animator, and each starts in the state the row before left. That is why
    // 0.1 is expected to give idle the first time and walk the second.
    for (const Step& s : steps) {
        a.SetFloat("Speed", s.speed);
        runner.RunFrames(1);
        EXPECT_EQ(a.CurrentStateName(), s.expected) << "speed " << s.speed;
    }
}

TEST_F(AnimatorTransitions, ConditionsAndTriggerMustAllHold) {
    AnimatorControllerDef def = UnitControllerDef();
    using C = FloatCondition::Compare;
    def.transitions = {
        {{"idle"}, "run", "Run", {{"SpeedRun", C::Greater, 0.5f}, {"SpeedChop", C::Less, 2.0f}}}};
    Animator& a = MakeModel(def);
    // 0.2 fails the first condition while SpeedChop, at its default of 1, meets the second. A
    // transition refused this way must not use up its trigger, so raising the float later is
    // enough to take it.
    a.SetFloat("SpeedRun", 0.2f);
    a.SetTrigger("Run");
    runner.RunFrames(2);
    EXPECT_TRUE(a.IsInState("idle"));
    EXPECT_TRUE(a.IsTriggerSet("Run"));
    a.SetFloat("SpeedRun", 1.0f);
    runner.RunFrames(1);
    EXPECT_TRUE(a.IsInState("run"));
}

using AnimatorPlayback = AnimatorFixture;

TEST_F(AnimatorPlayback, SpeedParameterScalesClipTime) {
    struct Case {
        float speedChop;
        float expectedTime; // after 0.5 s in the chop state
    };
    // Five steps of 0.1 s play 0.5 s, which a factor of 2 turns into 1 s. A negative factor holds
    // the clip at 0 instead of playing it backwards.
    const Case cases[] = {{1.0f, 0.5f}, {2.0f, 1.0f}, {0.0f, 0.0f}, {-3.0f, 0.0f}};
    for (const Case& c : cases) {
        Scene local;
        FixedStepRunner run(local, 0.1f);
        Animator& a = local.CreateNode("model").AddComponent<Animator>();
        a.SetController(AnimatorController::Create(UnitControllerDef()));
        a.SetFloat("SpeedChop", c.speedChop);
        a.SetTrigger("Chop");
        run.RunFrames(5);
        EXPECT_NEAR(a.StateTime(), c.expectedTime, 1e-4f) << "SpeedChop " << c.speedChop;
    }
}

TEST_F(AnimatorPlayback, PlayingClipsNameTheCurrentClipOnly) {
    Animator& a = MakeModel(UnitControllerDef());
    auto names = [&] {
        std::vector<std::string> out;
        for (const PlayingClip& c : a.CurrentClips())
            out.push_back(c.name);
        return out;
    };
    // The starting clip is already listed before any step has run.
    EXPECT_EQ(names(), std::vector<std::string>{"idle"});
    a.SetTrigger("Run");
    runner.RunFrames(40); // 0.667 s into a 0.5 s looping clip
    EXPECT_EQ(names(), std::vector<std::string>{"run"});
    PlayingClip run = a.CurrentClips().front();
    EXPECT_TRUE(run.loop);
    EXPECT_FLOAT_EQ(run.length, 0.5f);
    // The clip's time wraps within the pass, 0.667 - 0.5 = 0.167 s, while NormalizedTime counts
    // whole passes as well, 0.667 / 0.5 = 1.333.
    EXPECT_NEAR(run.time, 40 * runner.Step() - 0.5f, 1e-4f);
    EXPECT_NEAR(a.NormalizedTime(), 40 * runner.Step() / 0.5f, 1e-4f);

    a.SetTrigger("Dead");
    // 200 frames are about 3.3 s, so a clip that does not loop must report its 1.5 s length and
    // stay there.
    runner.RunFrames(200); // past the end of a clip that holds
    PlayingClip die = a.CurrentClips().front();
    EXPECT_EQ(die.name, "die");
    EXPECT_FLOAT_EQ(die.time, 1.5f);
}

TEST_F(AnimatorPlayback, WithoutAControllerNothingPlaysAndNothingBreaks) {
    SceneNode& node = scene.CreateNode("model");
    Animator& a = node.AddComponent<Animator>();
    auto& rec = node.AddComponent<EventRecorder>();
    // Without a controller no parameter is declared, so even a name that other tests use is
    // reported as unknown.
    LogCapture log;
    a.SetTrigger("Run");
    a.SetFloat("SpeedRun", 2.0f);
    runner.RunFrames(3);
    EXPECT_TRUE(a.CurrentClips().empty());
    EXPECT_EQ(a.CurrentStateName(), "");
    EXPECT_EQ(rec.ikPasses, 0);
    EXPECT_TRUE(log.Contains("no trigger \"Run\""));
}

TEST_F(AnimatorPlayback, UnknownParametersAndNonNumbersAreLoggedAndIgnored) {
    Animator& a = MakeModel(UnitControllerDef(), "Woodcutter");
    // Created after MakeModel and counted before the reads below, so the four lines belong to the
    // four calls that follow.
    LogCapture log;
    a.SetTrigger("Jump");
    a.ResetTrigger("Jump");
    a.SetFloat("Height", 2.0f);
    a.SetFloat("SpeedRun", std::nanf(""));
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_TRUE(log.Contains("[anim] Woodcutter: no trigger \"Jump\""));
    EXPECT_TRUE(log.Contains("no float parameter \"Height\""));
    // The NaN is refused and the default from the definition stays, while reading an undeclared
    // float gives 0.
    EXPECT_FLOAT_EQ(a.GetFloat("SpeedRun"), 1.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("Height"), 0.0f);
    EXPECT_FALSE(a.IsTriggerSet("Jump"));
}

TEST_F(AnimatorPlayback, AnimatorsSharingAControllerKeepTheirOwnParameters) {
    // The controller holds the definition and its defaults, and each animator keeps its own state
    // and parameter values. Changing one must not show in the other.
    auto shared = AnimatorController::Create(UnitControllerDef());
    Animator& a = scene.CreateNode("a").AddComponent<Animator>();
    Animator& b = scene.CreateNode("b").AddComponent<Animator>();
    a.SetController(shared);
    b.SetController(shared);
    a.SetFloat("SpeedRun", 3.0f);
    a.SetTrigger("Run");
    runner.RunFrames(1);
    EXPECT_TRUE(a.IsInState("run"));
    EXPECT_TRUE(b.IsInState("idle"));
    EXPECT_FLOAT_EQ(b.GetFloat("SpeedRun"), 1.0f);
}

TEST_F(AnimatorPlayback, ADisabledAnimatorStandsStillAndResumesWhenEnabled) {
    Animator& a = MakeModel(UnitControllerDef());
    runner.RunFrames(6);
    float before = a.StateTime();
    a.SetEnabled(false);
    // A trigger set while the animator is disabled is kept, and the final step uses it.
    a.SetTrigger("Run");
    runner.RunFrames(6);
    EXPECT_FLOAT_EQ(a.StateTime(), before);
    EXPECT_TRUE(a.IsInState("idle"));
    // Enabling the component is not enough while its node is inactive. Both must be on before time
    // moves again.
    a.Node().SetActive(false);
    a.SetEnabled(true);
    runner.RunFrames(6);
    EXPECT_TRUE(a.IsInState("idle"));
    a.Node().SetActive(true);
    runner.RunFrames(1);
    EXPECT_TRUE(a.IsInState("run"));
}

TEST_F(AnimatorPlayback, ADestroyedAnimatorLeavesTheSystemCleanly) {
    Animator& a = MakeModel(UnitControllerDef());
    runner.RunFrames(1);
    // The reference a must not be used from here on. The frames that follow show that stepping the
    // scene no longer reaches the animator.
    Destroy(a.Node());
    runner.RunFrames(3);
    EXPECT_TRUE(scene.Roots().empty());
}

} // namespace
} // namespace dh::test
