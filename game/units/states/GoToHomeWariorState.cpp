/*
 * Walks a unit back to its startPos and settles it from UpdateState, once the agent's remaining
 * path drops below the threshold. StartState has to set the destination first, because arrival is
 * read from the agent and not from the unit's position. EndState only stops the run animation.
 */
#include "game/units/states/GoToHomeWariorState.h"

#include "game/core/ConstParams.h"
#include "game/island/Level.h"
#include "game/units/Unit.h"
#include "game/units/states/HomeGlide.h"

namespace dh {

GoToHomeWariorState::GoToHomeWariorState(Unit* unit_) : unit(unit_) {}

Unit* GoToHomeWariorState::GetUnit() const {
    return unit.Get();
}

void GoToHomeWariorState::SetUnit(Unit* value) {
    unit = value;
}

void GoToHomeWariorState::StartState() {
    Unit* u = unit.Get();
    if (!u)
        return;
    if (NavAgent* agent = u->navigationAgent.Get()) {
        agent->SetEnabled(true);
        agent->SetDestination(u->startPos);
    }
    if (Animator* animator = u->animator.Get())
        animator->SetTrigger(Unit::TRIGGER_RUN);
}

void GoToHomeWariorState::UpdateState() {
    Unit* u = unit.Get();
    NavAgent* agent = u ? u->navigationAgent.Get() : nullptr;
    // The limit is strict: with 0.05 left the unit walks on, with 0.04 it has arrived.
    if (!agent || agent->RemainingDistance() >= destinationReachedTreshold)
        return;
    if (Animator* animator = u->animator.Get())
        animator->SetTrigger(Unit::TRIGGER_STOP);
    // An enemy's agent stays on, so that it keeps its place on the mesh among the others.
    if (u->SideID() != ConstParams::ENEMY_SIDE)
        agent->SetEnabled(false);
    u->done = true;
    GlideHome(*u, GLIDE_SECONDS);
    if (Level* level = Level::Instance())
        level->CheckAllUnitsHome();
    // Comes last, because the idle state's look at the playing clips skips a unit that is not yet
    // done.
    u->ChangeState(UnitStateMashine::CommandEnum::Idel);
}

void GoToHomeWariorState::EndState() {
    // Covers an exit before arrival too, when UpdateState has not set the trigger.
    if (Unit* u = unit.Get())
        if (Animator* animator = u->animator.Get())
            animator->SetTrigger(Unit::TRIGGER_STOP);
}

void GoToHomeWariorState::TriggerEnterHandler(Collider&) {}

void GoToHomeWariorState::TriggerStayHandler(Collider&) {}

} // namespace dh
