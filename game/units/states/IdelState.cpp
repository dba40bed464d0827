/*
 * Keeps a unit standing: sets the stop trigger on entry, then looks for a run clip still playing,
 * at once and on every tenth update.
 */
#include "game/units/states/IdelState.h"

#include "game/units/Unit.h"

namespace dh {

IdelState::IdelState(Unit* unit_) : unit(unit_) {}

Unit* IdelState::GetUnit() const {
    return unit.Get();
}

void IdelState::SetUnit(Unit* value) {
    unit = value;
}

void IdelState::StartState() {
    counter = 0;
    if (Unit* u = unit.Get())
        if (Animator* animator = u->animator.Get())
            animator->SetTrigger(Unit::TRIGGER_STOP);
    SetStopTrigger();
}

void IdelState::EndState() {}

void IdelState::UpdateState() {
    // Updates 1 to 9 only count; the tenth resets the counter and looks.
    if (++counter < CHECK_FRAMES)
        return;
    counter = 0;
    SetStopTrigger();
}

void IdelState::SetStopTrigger() {
    Unit* u = unit.Get();
    Animator* animator = u ? u->animator.Get() : nullptr;
    // A missing unit also gives a null animator, so u is valid once the first test has passed.
    if (!animator || !u->done)
        return;
    animator->CurrentClips(clips);
    for (const PlayingClip& clip : clips)
        if (clip.name == Unit::CLIP_RUN)
            animator->SetTrigger(Unit::TRIGGER_STOP);
}

void IdelState::TriggerEnterHandler(Collider&) {}

void IdelState::TriggerStayHandler(Collider&) {}

} // namespace dh
