#pragma once

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace dh {

class Object;
class Tweens;
struct Liveness;

// How a looping tween starts its next cycle: from the start again, backwards (each
// cycle reverses direction), or from where the last one ended, moving on by the same distance.
enum class LoopType { Restart, Yoyo, Incremental };

// Weak handle to a running tween. It reads as inactive once the tween has completed, been
// killed or died with what it was linked to; every call on an inactive handle does nothing.
// A default-constructed handle names no tween.
//
// The setters return the handle so that calls chain right after creation:
//     tweens.Move(node, to, 0.2f).SetEase(Ease::Linear).OnComplete([] { ... });
class Tween {
public:
    Tween() = default;

    bool IsActive() const;

    // Stops the tween where it stands, without its completion callback. With `complete`,
    // does Complete() instead.
    void Kill(bool complete = false);
    // Jumps to the end and stops. A finite loop ends where its last cycle ends (a Yoyo with
    // an even count back at the start); an endless one finishes its current cycle. Runs the
    // completion callback when `withCallbacks`.
    void Complete(bool withCallbacks = true);

    // Seconds of game time, >= 0, before the tween begins; counted from its creation. Only
    // before the tween has begun.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // `count` cycles (>= 1), or -1 for endless; any other count plays once. Endless tweens
    // never call their completion callback unless completed by hand.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // The end given at creation is an offset from the start value read when the tween begins.
    // Only before the tween has begun.
    Tween& SetRelative(bool relative = true);
    // The tween also dies, silently, when `owner` is freed: link every tween whose setter or
    // callback touches an object other than the node it moves.
    Tween& LinkTo(Object& owner);
    // Runs once when the tween reaches its end (not when it is killed or dies with its links).
    Tween& OnComplete(std::function<void()> fn);

private:
    friend class Tweens;
    Tween(Tweens& s, std::shared_ptr<const Liveness> life, uint64_t tweenId)
        : system(&s), systemLife(std::move(life)), id(tweenId) {}
    Tweens* Owner() const;

    Tweens* system = nullptr;
    std::shared_ptr<const Liveness> systemLife;
    uint64_t id = 0;
};

} // namespace dh
