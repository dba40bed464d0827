#include "game/units/states/GoToTargetWariorState.h"

#include "engine/scene/Scene.h"
#include "game/island/Level.h"
#include "game/units/Unit.h"

#include <vector>

namespace dh {

namespace {

Unit* NearestEnemy(const Unit& unit) {
    Level* level = Level::Instance();
    return level ? level->GetNearestEnemy(&unit) : nullptr;
}

// The unit's place among the level's units of its side. Soldiers go ashore together, so
// their chases begin in one frame; each re-targets that many frames out of step with the
// first, so that they do not all plan their paths in the same frame. A place, not an
// instance id, so that a seeded run repeats whatever ran before it in the process.
int RetargetStagger(const Unit& unit) {
    const Level* level = Level::Instance();
    if (!level)
        return 0;
    for (const std::vector<Ref<Unit>>* side : {&level->units, &level->enemyOnLevel})
        for (size_t i = 0; i < side->size(); ++i)
            if ((*side)[i].Get() == &unit)
                return static_cast<int>(i % GoToTargetWariorState::RETARGET_FRAMES);
    return 0;
}

} // namespace

GoToTargetWariorState::GoToTargetWariorState(Unit* unit_) : unit(unit_) {}

Unit* GoToTargetWariorState::GetUnit() const {
    return unit.Get();
}

void GoToTargetWariorState::SetUnit(Unit* value) {
    unit = value;
}

void GoToTargetWariorState::StartState() {
    wasInit = false;
    enemy = nullptr;
    progress = WalkProgress{};
    Unit* u = unit.Get();
    if (!u)
        return;
    if (NavAgent* agent = u->navigationAgent.Get())
        agent->SetEnabled(true);
    counterFire = CounterFire(RETARGET_FRAMES);
    counterFire.count = RetargetStagger(*u);
    enemy = NearestEnemy(*u);
    if (!enemy) {
        u->ChangeState(UnitStateMashine::CommandEnum::GoToHomeAfterTarget);
        return;
    }
    FindTarget();
    if (Animator* animator = u->animator.Get())
        animator->SetTrigger(Unit::TRIGGER_RUN);
    wasInit = true;
}

void GoToTargetWariorState::FindTarget() {
    Unit* u = unit.Get();
    if (!u)
        return;
    enemy = NearestEnemy(*u);
    if (!enemy) {
        u->ChangeState(UnitStateMashine::CommandEnum::GoToHomeAfterTarget);
        return;
    }
    if (NavAgent* agent = u->navigationAgent.Get())
        agent->SetDestination(enemy->Node().Position());
}

void GoToTargetWariorState::UpdateState() {
    if (counterFire.CanFire())
        FindTarget();
    CheckReach();
    Unit* u = unit.Get();
    // Either call may have ended the chase already.
    if (!wasInit || !u || u->CurrentState() != this)
        return;
    const NavAgent* agent = u->navigationAgent.Get();
    if (!agent || !progress.Held(agent->RemainingDistance(), u->GetScene().Clock().deltaTime))
        return;
    if (progress.Holds() == 1)
        FindTarget();
    else
        u->ChangeState(UnitStateMashine::CommandEnum::GoToHomeAfterTarget);
}

void GoToTargetWariorState::CheckReach() {
    Unit* u = unit.Get();
    Unit* target = enemy.Get();
    if (!wasInit || !u || !target)
        return;
    Vec3 d = target->Node().Position() - u->Node().Position();
    d.y = 0.0f;
    const float reach = destinationReachedTreshold * (u->rangeWarior ? RANGED_REACH : 1.0f);
    if (d.Length() < reach) {
        if (NavAgent* agent = u->navigationAgent.Get())
            agent->SetDestination(u->Node().Position());
        u->ChangeState(UnitStateMashine::CommandEnum::Extract);
    }
}

void GoToTargetWariorState::EndState() {}

void GoToTargetWariorState::TriggerEnterHandler(Collider&) {}

void GoToTargetWariorState::TriggerStayHandler(Collider&) {}

} // namespace dh
