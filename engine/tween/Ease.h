#pragma once

namespace dh {

// Easing curves: map a tween's linear progress in [0, 1] to the progress its value shows.
// Every curve gives exactly 0 at 0 and exactly 1 at 1; Back and Elastic overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for linear progress `t`; t is clamped to [0, 1] first.
float Evaluate(Ease ease, float t);

} // namespace dh
