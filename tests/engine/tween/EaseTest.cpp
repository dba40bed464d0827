/*
 * Checks Evaluate, which maps a tween's progress from 0 to 1 onto an easing curve. One table of
 * curves with two reference points each drives both the shape test and the clamping test, so a new
 * row is covered by both. The curves that must not turn back are listed separately in the last
 * test.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dh {
namespace {

// The In and Out rows of a family mirror each other, Out(t) = 1 - In(1 - t), so their half values
// add up to 1: InBack gives -0.0876975 and OutBack 1.0876975. The InOut rows pass through 0.5 at
// the half mark.
struct EaseCase {
    const char* name;
    Ease ease;
    float quarter; // value at t = 0.25
    float half;    // value at t = 0.5
};

// Reference values worked out by hand from each curve's formula.
const EaseCase CASES[] = {
    {"Linear", Ease::Linear, 0.25f, 0.5f},
    {"InSine", Ease::InSine, 0.0761205f, 0.2928932f},
    {"OutSine", Ease::OutSine, 0.3826834f, 0.7071068f},
    {"InOutSine", Ease::InOutSine, 0.1464466f, 0.5f},
    {"InQuad", Ease::InQuad, 0.0625f, 0.25f},
    {"OutQuad", Ease::OutQuad, 0.4375f, 0.75f},
    {"InOutQuad", Ease::InOutQuad, 0.125f, 0.5f},
    {"InCubic", Ease::InCubic, 0.015625f, 0.125f},
    {"OutCubic", Ease::OutCubic, 0.578125f, 0.875f},
    {"InOutCubic", Ease::InOutCubic, 0.0625f, 0.5f},
    {"InBack", Ease::InBack, -0.0641365f, -0.0876975f},
    {"OutBack", Ease::OutBack, 0.8174097f, 1.0876975f},
    {"InOutBack", Ease::InOutBack, -0.0996818f, 0.5f},
    {"InElastic", Ease::InElastic, -0.0055243f, -0.015625f},
    {"OutElastic", Ease::OutElastic, 0.9116117f, 1.015625f},
    {"InOutElastic", Ease::InOutElastic, 0.0119694f, 0.5f},
    {"InBounce", Ease::InBounce, 0.0273438f, 0.234375f},
    {"OutBounce", Ease::OutBounce, 0.4726563f, 0.765625f},
    {"InOutBounce", Ease::InOutBounce, 0.1171875f, 0.5f},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsReferencePoints) {
    for (const EaseCase& c : CASES) {
        SCOPED_TRACE(c.name);
        // Exact ends: a finished tween must sit on its end value, not a rounding step off.
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
        // The table holds rounded decimals, hence the tolerance here but not at the ends.
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
    }
}

TEST(Ease, ProgressOutsideTheUnitRangeIsClamped) {
    for (const EaseCase& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
        // NaN fails both range comparisons, so a clamp has to place it on purpose; it must count
        // as progress 0.
        EXPECT_EQ(Evaluate(c.ease, std::nanf("")), 0.0f);
    }
}

TEST(Ease, CurvesWithoutOvershootNeverTurnBack) {
    // The Back, Elastic and Bounce curves are left out, since they overshoot or fall back on their
    // way.
    const Ease monotone[] = {Ease::Linear,   Ease::InSine,    Ease::OutSine,   Ease::InOutSine,
                             Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,
                             Ease::OutCubic, Ease::InOutCubic};
    for (Ease e : monotone) {
        float last = 0.0f;
        // Counting in whole steps keeps rounding from piling up, and the last step is exactly 100
        // / 100 = 1.
        for (int i = 1; i <= 100; ++i) {
            float v = Evaluate(e, static_cast<float>(i) / 100.0f);
            EXPECT_GE(v, last) << "ease " << static_cast<int>(e) << " at " << i;
            last = v;
        }
    }
}

} // namespace
} // namespace dh
