/*
 * Checks what completion callbacks and setters may do to tweens while a step is under way, and
 * what a handle does once its tween or scene is gone. The fixture's tweens write their names into
 * a journal when they complete, so its contents show both which callbacks ran and in what order.
 * Steps are a quarter second, so a 0.25 s tween ends on its first frame. The last two tests build
 * their own scenes to end or reload them.
 */
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dh {
namespace {

class TweenCallbacks : public ::testing::Test {
protected:
    // A tween of one float from 0 to 1, linear, that notes its completion in the journal.
    Tween Make(float& v, float duration, std::string name) {
        // The float is captured by reference and must outlive the tween, while the name is copied
        // into the callback. A later OnComplete on the returned handle replaces this callback, so
        // tests that set their own must write the journal entry themselves.
        return tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this, name] { journal.push_back(name); });
    }

    Scene scene;
    Tweens& tweens = scene.System<Tweens>();
    FixedStepRunner runner{scene, 0.25f};
    std::vector<std::string> journal;
};

TEST_F(TweenCallbacks, ACallbackCanKillATweenDueInTheSameStep) {
    float a = 0, b = 0;
    Tween first = Make(a, 0.25f, "a");
    Tween second = Make(b, 0.25f, "b");
    first.OnComplete([&] {
        journal.push_back("a");
        // Both tweens are due in this step. The kill has to count at once, not from the next step
        // on, or the second would still write its end value and its name.
        second.Kill();
    });
    runner.RunFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    EXPECT_EQ(b, 0.0f); // killed before its turn in the walk
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenCallbacks, ACallbackCanCompleteAnotherTweenWhichCallsBackOnce) {
    float a = 0, b = 0;
    // Lasts 5 s, far beyond the three frames run here, so just the other tween's callback can
    // complete it.
    Tween second = Make(b, 5.0f, "b");
    Tween first = Make(a, 0.25f, "a");
    first.OnComplete([&] {
        journal.push_back("a");
        // Completing writes the end value and runs the second callback right away, inside the
        // first one, which gives the order a, b.
        second.Complete();
    });
    runner.RunFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(b, 1.0f);
}

TEST_F(TweenCallbacks, ATweenStartedByACallbackIsFirstSteppedOnTheNextFrame) {
    // Even one with nothing to wait for: a chain of instant tweens advances a link per frame
    // instead of running away inside one step.
    float a = 0, b = 0;
    Tween chained;
    // The new callback takes the place of the one set by Make, which is why "a" is missing from
    // the journal at the end.
    Make(a, 0.25f, "a").OnComplete([&] { chained = Make(b, 0.0f, "b"); });
    runner.RunFrames(1);
    EXPECT_TRUE(chained.IsActive());
    EXPECT_EQ(b, 0.0f);
    runner.RunFrames(1);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"b"}));
}

TEST_F(TweenCallbacks, ACallbackCanStartAFreshTweenOnTheSameValue) {
    // The chain of one tween per cycle that a hand-rolled loop would build.
    float v = 0;
    int cycles = 0;
    // The function refers to itself through the captured variable, so it must stay in scope while
    // the chain runs. It is called three times: the first two calls start another tween and the
    // third stops.
    std::function<void()> again = [&] {
        v = 0;
        if (++cycles < 3)
            tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.25f).OnComplete(again);
    };
    tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.25f).OnComplete(again);
    // A tween started in a callback waits for the next frame, so three cycles take three frames;
    // the rest would expose a chain that did not stop.
    runner.RunFrames(10);
    EXPECT_EQ(cycles, 3);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenCallbacks, ASetterThatKillsItsOwnTweenStopsItWithoutACallback) {
    // Half way through, and on the very write that ends the tween.
    for (float killAt : {0.5f, 1.0f}) {
        SCOPED_TRACE(killAt);
        float v = 0;
        // Declared before the tween is started, so that the setter can reach the handle through a
        // reference; it is filled in before the first step.
        Tween self;
        self = tweens
                   .To([&v] { return v; },
                       [&](float x) {
                           v = x;
                           // The linear tween writes 0.5 on the second frame and 1 on the fourth.
                           // In the second case the end value is already written, but the kill
                           // comes before the completion and must still suppress it.
                           if (x >= killAt)
                               self.Kill();
                       },
                       1.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { journal.push_back("done"); });
        runner.RunFrames(6);
        EXPECT_FLOAT_EQ(v, killAt);
        EXPECT_FALSE(self.IsActive());
        EXPECT_EQ(tweens.ActiveCount(), 0);
        EXPECT_TRUE(journal.empty());
    }
}

TEST_F(TweenCallbacks, ACallbackThatCompletesItselfAgainIsNotRunTwice) {
    float v = 0;
    Tween self;
    self = Make(v, 0.25f, "x");
    // By the time the callback runs, the tween must already count as ended. Otherwise these two
    // calls would run the callback again from within itself.
    self.OnComplete([&] {
        journal.push_back("x");
        self.Complete();
        self.Kill(true);
    });
    runner.RunFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"x"}));
}

TEST_F(TweenCallbacks, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    float a = 0, b = 0;
    Tween old = Make(a, 0.25f, "a");
    runner.RunFrames(1); // completes and frees its slot
    Tween fresh = Make(b, 1.0f, "b");
    EXPECT_FALSE(old.IsActive());
    // If the handle named a slot alone, these calls would end the new tween. They must find that
    // their own tween has gone and do nothing.
    old.Kill();
    old.Complete();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

TEST_F(TweenCallbacks, AnEmptyHandleDoesNothing) {
    Tween none;
    EXPECT_FALSE(none.IsActive());
    // The setters can be chained on an empty handle too, so callers need no check, and the
    // callback is simply dropped.
    none.SetDelay(1).SetEase(Ease::Linear).SetLoops(3).SetRelative().OnComplete([&] {
        journal.push_back("x");
    });
    none.Complete();
    none.Kill(true);
    EXPECT_TRUE(journal.empty());
}

TEST(TweenLifetime, AHandleThatOutlivesItsSceneReadsInactive) {
    Tween kept;
    float v = 0;
    {
        Scene scene;
        kept = scene.System<Tweens>().To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f);
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    // The scene that owned the tween is gone, so the handle must notice this without touching it;
    // the value stays at 0 because no step ever ran.
    kept.Complete();
    EXPECT_EQ(v, 0.0f);
}

TEST(TweenLifetime, LoadingTheSceneAgainDropsEveryTweenWithoutCallbacks) {
    Scene scene;
    FixedStepRunner runner{scene, 0.25f};
    int completions = 0;
    float v = 0;
    Tween t;
    // Runs on the first load and again on the reload, so each time the scene gets one move of its
    // own. All these tweens share one counter.
    scene.RegisterBuilder("Game", [&](Scene& s) {
        SceneNode& n = s.CreateNode("mover");
        s.System<Tweens>().Move(n, {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    });
    scene.Load("Game");
    t = scene.System<Tweens>().To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f).OnComplete([&] {
        ++completions;
    });
    runner.RunFrames(1);
    // At this point two tweens are running, the builder's move and the one started from outside;
    // both must go without a callback.
    scene.ReloadActive();
    runner.RunFrames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(scene.System<Tweens>().ActiveCount(), 1); // the rebuilt scene's own move
    // 2 s, long enough for both dropped tweens to have ended too. A count of 1 therefore belongs
    // to the rebuilt move alone.
    runner.RunFrames(8);
    EXPECT_EQ(completions, 1);
}

} // namespace
} // namespace dh
