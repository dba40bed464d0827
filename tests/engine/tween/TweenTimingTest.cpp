/*
 * Checks when tweens begin, what they write on which frame and when they complete: durations,
 * delays, loops, early stops, relative ends and value types. Most tests drive a plain float
 * through a getter and a setter that counts its writes, run a known number of frames and compare
 * with values worked out by hand. Linear easing is set where the middle values matter, because the
 * default curve would bend them. The last tests cover whole numbers, with their rounding, large
 * values and clamping.
 */
#include "engine/log/Log.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace dh {
namespace {

// A plain float driven through a getter and a setter, as a widget's opacity would be.
struct Value {
    float v = 0.0f;
    int writes = 0;
    // The getter and setter capture this object's address, so it must neither move nor go away
    // while the tween can still run.
    Tween To(Tweens& tweens, float to, float duration) {
        return tweens.To([this] { return v; },
                         [this](float x) {
                             v = x;
                             ++writes;
                         },
                         to, duration);
    }
};

class TweenTiming : public ::testing::Test {
protected:
    Scene scene;
    Tweens& tweens = scene.System<Tweens>();
    // Both runners step the same scene and differ just in the length of a frame; a test picks the
    // one whose steps divide its durations evenly.
    FixedStepRunner quarter{scene, 0.25f};
    FixedStepRunner tenth{scene, 0.1f};
    Value value;
    int completions = 0;
    // Kept as a member so that several tests can pass the same counting callback.
    std::function<void()> countCompletion = [this] { ++completions; };
};

TEST_F(TweenTiming, ReachesItsEndOnTheFrameItsDurationRunsOutAndCompletesOnce) {
    Tween t = value.To(tweens, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete(countCompletion);
    quarter.RunFrames(2);
    EXPECT_FLOAT_EQ(value.v, 5.0f);
    EXPECT_TRUE(t.IsActive());
    quarter.RunFrames(2);
    EXPECT_EQ(value.v, 10.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completions, 1);
    // The write count also catches a finished tween that goes on writing its end value, which the
    // value alone would not show.
    int writes = value.writes;
    quarter.RunFrames(4);
    EXPECT_EQ(value.writes, writes);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, FrameDeltasThatSumJustShortOfTheDurationStillEndOnTime) {
    // Three float tenths add up to a hair under 0.3f.
    value.To(tweens, 1.0f, 0.3f).OnComplete(countCompletion);
    tenth.RunFrames(3);
    EXPECT_EQ(completions, 1);
    // Exact: the last write must be the end itself, whatever the summed frame times come to.
    EXPECT_EQ(value.v, 1.0f);
}

TEST_F(TweenTiming, DefaultEaseIsOutQuad) {
    value.To(tweens, 1.0f, 1.0f);
    quarter.RunFrames(2);
    // Out-quad at half time is 1 - 0.5^2 = 0.75, where a linear tween would give 0.5.
    EXPECT_FLOAT_EQ(value.v, 0.75f);
}

TEST_F(TweenTiming, ZeroDurationCompletesAtTheNextStepNotAtCreation) {
    value.To(tweens, 4.0f, 0.0f).OnComplete(countCompletion);
    // Starting a tween writes nothing, so a caller can still add a callback or a delay before the
    // first step.
    EXPECT_EQ(value.v, 0.0f);
    EXPECT_EQ(completions, 0);
    quarter.RunFrames(1);
    EXPECT_EQ(value.v, 4.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, DelayHoldsTheTweenBackAndItsStartIsReadWhenItBegins) {
    value.To(tweens, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete(countCompletion);
    quarter.RunFrames(1);
    EXPECT_EQ(value.writes, 0);
    value.v = 2.0f; // moved by something else while the tween waits
    quarter.RunFrames(1);
    EXPECT_EQ(value.v, 2.0f); // begun, zero progress
    // Half of the one second after the delay: from the start of 2 read on beginning, 2 + (10 - 2)
    // * 0.5 = 6. A start read at creation would give 5.
    quarter.RunFrames(2);
    EXPECT_FLOAT_EQ(value.v, 6.0f);
    quarter.RunFrames(2);
    EXPECT_EQ(value.v, 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, BadTimesAndLoopCountsAreLoggedAndReplaced) {
    LogCapture log;
    Tween negative = value.To(tweens, 1.0f, -2.0f);
    Value other;
    // The NaN delay and the loop count of zero log one line each; with the negative duration above
    // that makes three.
    Tween nanDelay = other.To(tweens, 1.0f, 0.25f).SetDelay(std::nanf("")).SetLoops(0);
    EXPECT_TRUE(log.Contains("[tween]"));
    EXPECT_EQ(log.Lines().size(), 3u);
    // One frame is enough for both: the negative duration ends at once, and the other tween has no
    // delay and a single cycle of 0.25 s.
    quarter.RunFrames(1);
    EXPECT_EQ(value.v, 1.0f);
    EXPECT_EQ(other.v, 1.0f);
    EXPECT_FALSE(negative.IsActive());
    EXPECT_FALSE(nanDelay.IsActive());
}

struct LoopCase {
    const char* name;
    LoopType type;
    int count;
    std::vector<float> samples; // after each 0.25 s frame of a 0 -> 10 linear tween of 1 s per cycle
    bool completes;             // at the last sample
};

TEST_F(TweenTiming, LoopsRestartReverseOrMoveOn) {
    // On a cycle boundary a restarting loop already shows the next cycle's start, so its fourth
    // sample is 0 and not 10; the last cycle alone stays on its end. Yoyo turns round at 10, and
    // an incremental loop goes on from there, adding 10 a cycle.
    const LoopCase cases[] = {
        {"restart twice", LoopType::Restart, 2, {2.5f, 5.0f, 7.5f, 0.0f, 2.5f, 5.0f, 7.5f, 10.0f}, true},
        {"yoyo twice ends back at the start",
         LoopType::Yoyo,
         2,
         {2.5f, 5.0f, 7.5f, 10.0f, 7.5f, 5.0f, 2.5f, 0.0f},
         true},
        {"yoyo three times",
         LoopType::Yoyo,
         3,
         {2.5f, 5.0f, 7.5f, 10.0f, 7.5f, 5.0f, 2.5f, 0.0f, 2.5f, 5.0f, 7.5f, 10.0f},
         true},
        {"incremental",
         LoopType::Incremental,
         3,
         {2.5f, 5.0f, 7.5f, 10.0f, 12.5f, 15.0f, 17.5f, 20.0f, 22.5f, 25.0f, 27.5f, 30.0f},
         true},
        {"endless yoyo",
         LoopType::Yoyo,
         -1,
         {2.5f, 5.0f, 7.5f, 10.0f, 7.5f, 5.0f, 2.5f, 0.0f, 2.5f, 5.0f},
         false},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Value v;
        int done = 0;
        Tween t = v.To(tweens, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.count, c.type).OnComplete([&] {
            ++done;
        });
        for (size_t i = 0; i < c.samples.size(); ++i) {
            quarter.RunFrames(1);
            EXPECT_NEAR(v.v, c.samples[i], 1e-5f) << "frame " << i + 1;
            // The bool becomes 0 or 1: a completing loop calls back once, on its last sample, and
            // not at the end of each cycle.
            EXPECT_EQ(done, 0 + (c.completes && i + 1 == c.samples.size())) << "frame " << i + 1;
        }
        EXPECT_EQ(t.IsActive(), !c.completes);
        // The endless case is still running and writes to a local that is about to go out of
        // scope.
        t.Kill();
    }
}

TEST_F(TweenTiming, EndlessLoopsNeverCompleteByThemselves) {
    Tween t = value.To(tweens, 1.0f, 0.25f).SetLoops(-1).OnComplete(countCompletion);
    // 100 s, or 400 cycles of one frame each.
    quarter.RunFrames(400);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTiming, KillStopsWhereItStandsAndCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> stop;
        float value;
        int completions;
    };
    // The tweens are stopped halfway, at 5. A plain kill leaves the value there, while the other
    // three move it to 10; the argument of Complete decides just whether the callback runs.
    const Case cases[] = {
        {"kill", [](Tween& t) { t.Kill(); }, 5.0f, 0},
        {"kill completing", [](Tween& t) { t.Kill(true); }, 10.0f, 1},
        {"complete", [](Tween& t) { t.Complete(); }, 10.0f, 1},
        {"complete without callbacks", [](Tween& t) { t.Complete(false); }, 10.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value v;
        int done = 0;
        Tween t = v.To(tweens, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
        quarter.RunFrames(2);
        c.stop(t);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FLOAT_EQ(v.v, c.value);
        // A stopped tween is gone: nothing more moves it or calls back, whatever the handle does.
        t.Complete();
        t.Kill(true);
        // Long enough for the remaining half second to play out if the tween were still alive.
        quarter.RunFrames(4);
        EXPECT_FLOAT_EQ(v.v, c.value);
        EXPECT_EQ(done, c.completions);
    }
}

TEST_F(TweenTiming, CompletingEndsWhereTheLoopsWouldEnd) {
    struct Case {
        const char* name;
        int count;
        LoopType type;
        int framesFirst;
        float end;
    };
    // A counted loop jumps to the end of its last cycle, an endless one to the end of the cycle it
    // is in. Nine frames are 2.25 s, in the third cycle, so the incremental loop ends on 3 * 10 =
    // 30. Five frames are 1.25 s, in the backward cycle of the yoyo, which ends on 0.
    const Case cases[] = {
        {"yoyo pair ends at the start", 2, LoopType::Yoyo, 1, 0.0f},
        {"incremental three ends three spans on", 3, LoopType::Incremental, 1, 30.0f},
        {"endless restart finishes its cycle", -1, LoopType::Restart, 9, 10.0f},
        {"endless yoyo finishes its backward cycle", -1, LoopType::Yoyo, 5, 0.0f},
        {"endless incremental finishes its third cycle", -1, LoopType::Incremental, 9, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value v;
        Tween t = v.To(tweens, 10.0f, 1.0f).SetLoops(c.count, c.type);
        quarter.RunFrames(c.framesFirst);
        t.Complete();
        EXPECT_FLOAT_EQ(v.v, c.end);
    }
}

TEST_F(TweenTiming, CompletingBeforeTheTweenBeganReadsTheStartFirst) {
    value.v = 3.0f;
    Tween t = value.To(tweens, 4.0f, 1.0f).SetRelative().SetDelay(5.0f).OnComplete(countCompletion);
    // Still far inside the 5 s delay, so the tween has not read its start yet.
    quarter.RunFrames(1);
    t.Complete();
    // Completing has to read the start of 3 first and then add the offset: 3 + 4 = 7.
    EXPECT_EQ(value.v, 7.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, RelativeEndIsAnOffsetFromTheStartReadAtTheBeginning) {
    value.v = 5.0f;
    value.To(tweens, 10.0f, 1.0f).SetRelative();
    value.v = 6.0f; // before the first step: the tween has not begun yet
    quarter.RunFrames(4);
    // The start is read at the first step, after the value was changed to 6, so the end is 6 + 10
    // and not 5 + 10.
    EXPECT_EQ(value.v, 16.0f);
}

// Only what the generic tween needs of a value type: sum, difference and scaling.
struct Rgba {
    // There is no equality operator, so the test below compares single channels.
    float r, g, b, a;
    Rgba operator+(Rgba o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Rgba operator-(Rgba o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Rgba operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
};

TEST_F(TweenTiming, VectorsAndColoursTweenThroughAGetterAndASetter) {
    Vec2 anchored{100, 200};
    Rgba colour{1, 1, 1, 1};
    tweens.To([&] { return anchored; }, [&](Vec2 v) { anchored = v; }, Vec2{0, 80}, 1.0f)
        .SetRelative()
        .SetEase(Ease::Linear);
    tweens.To([&] { return colour; }, [&](Rgba c) { colour = c; }, Rgba{1, 0.5f, 0, 0}, 1.0f)
        .SetEase(Ease::Linear);
    quarter.RunFrames(2);
    // The offset of 80 runs from 200 to 280 and is half done: 200 + 40 = 240. The x offset is zero
    // and leaves 100 as it was.
    EXPECT_FLOAT_EQ(anchored.y, 240.0f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    quarter.RunFrames(2);
    EXPECT_EQ(anchored, (Vec2{100, 280}));
    EXPECT_EQ(colour.g, 0.5f);
    EXPECT_EQ(colour.a, 0.0f);
}

TEST_F(TweenTiming, IntTweensStepThroughWholeNumbersRoundedToTheNearest) {
    int shown = 0;
    std::vector<int> seen;
    tweens
        .To([&] { return shown; },
            [&](int x) {
                shown = x;
                // Notes each write, repeats included: the setter is called on a frame even when
                // the rounded number has not changed.
                seen.push_back(x);
            },
            4, 1.0f)
        .SetEase(Ease::Linear);
    tenth.RunFrames(10);
    // 0.4, 0.8, 1.2, 1.6, 2.0, 2.4, 2.8, 3.2, 3.6, then the end.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 2, 2, 2, 3, 3, 4, 4}));
}

TEST_F(TweenTiming, IntTweensKeepCountingOneByOneBeyondFloatPrecision) {
    // A float holds whole numbers exactly only up to 2^24; a balance may be far above that.
    int shown = 100'000'000;
    std::vector<int> seen;
    tweens
        .To([&] { return shown; },
            [&](int x) {
                shown = x;
                seen.push_back(x);
            },
            100'000'004, 1.0f)
        .SetEase(Ease::Linear);
    quarter.RunFrames(4);
    EXPECT_EQ(seen, (std::vector<int>{100'000'001, 100'000'002, 100'000'003, 100'000'004}));
}

TEST_F(TweenTiming, IntTweensClampInsteadOfOverflowing) {
    int shown = 2'000'000'000;
    // The relative end would be 4,000,000,000, beyond the int maximum of 2,147,483,647, so the
    // written value must stop there instead of wrapping round.
    tweens.To([&] { return shown; }, [&](int x) { shown = x; }, 2'000'000'000, 1.0f).SetRelative();
    quarter.RunFrames(4);
    EXPECT_EQ(shown, INT_MAX);
}

TEST_F(TweenTiming, StopAndRestartFromWhereTheCounterStands) {
    // The money counter: a new change stops the running count and counts on from what it shows.
    int shown = 0;
    auto count = [&](int to) {
        // The start comes from the getter when the tween begins, so a new count goes on from the
        // number on show. With 0.3 s and steps of 0.1 s, a frame covers a third of the way.
        return tweens.To([&] { return shown; }, [&](int x) { shown = x; }, to, 0.3f).SetEase(Ease::Linear);
    };
    Tween t = count(300);
    tenth.RunFrames(1);
    EXPECT_EQ(shown, 100);
    // Without the kill both tweens would write to the same number on each frame.
    t.Kill();
    t = count(600);
    tenth.RunFrames(1);
    // 100 + 500 / 3 = 266.67, rounded to the nearest whole number.
    EXPECT_EQ(shown, 267); // a third of the way from 100
    tenth.RunFrames(2);
    EXPECT_EQ(shown, 600);
}

} // namespace
} // namespace dh
