/*
 * Carries calls on a handle to the entry it names inside its Tweens system. The public methods ask
 * Owner for a living system, look the id up with Find and do nothing when either is missing, so a
 * handle may outlive both its tween and the system.
 */
#include "engine/tween/Tween.h"

#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tweens.h"

#include <string>

namespace dh {

// The flag is shared with the system, whose destructor turns it false, so it is read before the
// bare pointer is used.
Tweens* Tween::Owner() const {
    return (system && systemLife && systemLife->alive) ? system : nullptr;
}

bool Tween::IsActive() const {
    Tweens* s = Owner();
    return s && s->Find(id);
}

void Tween::Kill(bool complete) {
    Tweens* s = Owner();
    Tweens::Entry* e = s ? s->Find(id) : nullptr;
    if (!e)
        return;
    if (complete)
        s->CompleteNow(*e, true);
    else
        s->Kill(*e);
}

void Tween::Complete(bool withCallbacks) {
    Tweens* s = Owner();
    if (Tweens::Entry* e = s ? s->Find(id) : nullptr)
        s->CompleteNow(*e, withCallbacks);
}

Tween& Tween::SetDelay(float seconds) {
    Tweens* s = Owner();
    Tweens::Entry* e = s ? s->Find(id) : nullptr;
    // Advance subtracts the delay from the elapsed time, so a change after the start would make
    // the value jump.
    if (e && !e->begun)
        e->delay = Tweens::Seconds(seconds, "a delay");
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    Tweens* s = Owner();
    if (Tweens::Entry* e = s ? s->Find(id) : nullptr)
        e->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    Tweens* s = Owner();
    Tweens::Entry* e = s ? s->Find(id) : nullptr;
    if (!e)
        return *this;
    if (count == 0 || count < -1) {
        LogTagged("tween", "a loop count of " + std::to_string(count) + " plays once");
        count = 1;
    }
    e->loops = count;
    e->loopType = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    Tweens* s = Owner();
    Tweens::Entry* e = s ? s->Find(id) : nullptr;
    if (e && !e->begun)
        e->relative = relative;
    return *this;
}

Tween& Tween::LinkTo(Object& owner) {
    Tweens* s = Owner();
    // Links add up, and losing one of them is enough to end the tween.
    if (Tweens::Entry* e = s ? s->Find(id) : nullptr)
        e->links.emplace_back(&owner);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    Tweens* s = Owner();
    if (Tweens::Entry* e = s ? s->Find(id) : nullptr)
        e->onComplete = std::move(fn);
    return *this;
}

} // namespace dh
