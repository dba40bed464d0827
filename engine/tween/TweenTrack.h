#pragma once

#include <functional>
#include <utility>

namespace dh {

// What a tween drives: reads its start when the tween begins, then writes the value for
// each eased progress. Node moves, shakes and jumps are tracks; a widget can bring its own.
class TweenTrack {
public:
    virtual ~TweenTrack() = default;

    // Reads the start value from the target. With `relative`, the end given at creation
    // is an offset from that start rather than an absolute value.
    virtual void Begin(bool relative) = 0;
    // Writes the value at eased progress `e` (0 the start, 1 the end; Back and Elastic
    // eases go beyond both). `shift` counts the whole start-to-end distances the value
    // has moved on by incremental loops (0 unless the tween loops incrementally).
    virtual void Apply(float e, int shift) = 0;
    // Lets go of what the track holds for its tween (getters, setters and their captures)
    // when the tweens keep it for the next tween of its class.
    virtual void Release() {}
};

// The value at eased progress `e` of a tween from `start` to `end` that incremental loops
// have moved on by `shift` whole spans; exactly the end value when e is 1.
template <class T> T LerpShifted(T start, T end, float e, int shift) {
    T span = end - start;
    T from = start + span * static_cast<float>(shift);
    T to = end + span * static_cast<float>(shift);
    return e == 1.0f ? to : from + (to - from) * e;
}

// Any value with `a + (b - a) * t` (float, Vec2, Vec3, a colour...), through a getter and a setter.
template <class T> class ValueTrack final : public TweenTrack {
public:
    void Set(std::function<T()> g, std::function<void(T)> s, T endValue) {
        get = std::move(g);
        set = std::move(s);
        start = T{};
        end = endValue;
    }

    void Begin(bool relative) override {
        start = get();
        if (relative)
            end = start + end;
    }
    void Apply(float e, int shift) override { set(LerpShifted(start, end, e, shift)); }
    void Release() override {
        get = nullptr;
        set = nullptr;
    }

private:
    std::function<T()> get;
    std::function<void(T)> set;
    T start{};
    T end{};
};

} // namespace dh
