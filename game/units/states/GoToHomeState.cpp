/*
 * Walks a unit back to its startPos with its nav agent and settles it there. StartState plans the
 * walk, and UpdateState ends it by asking for the idle state, on arrival or after a repeated hold.
 * The settling sits in EndState, which is the same for both outcomes.
 */
#include "game/units/states/GoToHomeState.h"

#include "engine/scene/Scene.h"
#include "game/island/Level.h"
#include "game/units/Unit.h"
#include "game/units/states/HomeGlide.h"

namespace dh {

GoToHomeState::GoToHomeState(Unit* unit_) : unit(unit_) {}

Unit* GoToHomeState::GetUnit() const {
    return unit.Get();
}

void GoToHomeState::SetUnit(Unit* value) {
    unit = value;
}

void GoToHomeState::StartState() {
    // Forgets the holds of an earlier walk, since UpdateState plans afresh only while Holds() is
    // 1.
    progress = WalkProgress{};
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

void GoToHomeState::UpdateState() {
    Unit* u = unit.Get();
    if (!u)
        return;
    // Straight-line distance, height included: 1.5 units away counts as home, exactly 1.6 does
    // not.
    if (Vec3::Distance(u->Node().Position(), u->startPos) < destinationReachedTreshold) {
        u->ChangeState(UnitStateMashine::CommandEnum::Idel);
        return;
    }
    NavAgent* agent = u->navigationAgent.Get();
    if (!agent || !progress.Held(agent->RemainingDistance(), u->GetScene().Clock().deltaTime))
        return;
    if (progress.Holds() == 1)
        agent->SetDestination(u->startPos);
    else
        u->ChangeState(UnitStateMashine::CommandEnum::Idel);
}

void GoToHomeState::EndState() {
    Unit* u = unit.Get();
    if (!u)
        return;
    if (Animator* animator = u->animator.Get())
        animator->SetTrigger(Unit::TRIGGER_STOP);
    if (NavAgent* agent = u->navigationAgent.Get())
        agent->SetEnabled(false);
    // Set before CheckAllUnitsHome, so that the unit is already done when the level checks.
    u->done = true;
    GlideHome(*u, GLIDE_SECONDS);
    if (Level* level = Level::Instance())
        level->CheckAllUnitsHome();
}

void GoToHomeState::TriggerEnterHandler(Collider&) {}

void GoToHomeState::TriggerStayHandler(Collider&) {}

} // namespace dh
