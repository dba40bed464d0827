#include "game/units/states/GoToTargetState.h"

#include "engine/nav/NavAgent.h"
#include "engine/scene/Scene.h"
#include "game/island/Level.h"
#include "game/island/Resurce.h"
#include "game/units/Facing.h"
#include "game/units/Unit.h"

namespace dh {

GoToTargetState::GoToTargetState(Unit* unit_) : unit(unit_) {}

Unit* GoToTargetState::GetUnit() const {
    return unit.Get();
}

void GoToTargetState::SetUnit(Unit* value) {
    unit = value;
}

void GoToTargetState::StartState() {
    hasReached = false;
    point = {};
    b = false;
    progress = WalkProgress{};
    Unit* u = unit.Get();
    if (!u)
        return;
    Level* level = Level::Instance();
    Resurce* r = level ? level->GetFreeResurse(u) : nullptr;
    if (!r) {
        u->ChangeState(UnitStateMashine::CommandEnum::GoToHomeAfterTarget);
        b = true;
        return;
    }
    point = r->GetPoint();
    if (NavAgent* agent = u->navigationAgent.Get())
        agent->SetDestination(point);
    u->SetResurce(r);
    if (Animator* animator = u->animator.Get())
        animator->SetTrigger(Unit::TRIGGER_RUN);
}

void GoToTargetState::UpdateState() {
    Unit* u = unit.Get();
    if (b || !u)
        return;
    Resurce* r = u->GetResurce();
    if (!r)
        return;
    if (r->isDead) {
        // Used up by other workers on the way: the next walk picks another or goes home.
        u->ChangeState(UnitStateMashine::CommandEnum::GoToTargetAfterTarget);
        return;
    }
    // The walk can also end further off: another worker stands by the point, so the agent
    // settles beside them, or the point lies off the ground. The worker then works from there.
    const NavAgent* agent = u->navigationAgent.Get();
    const bool walkEnded = agent && !agent->IsStopped() && !agent->IsWalking();
    if (hasReached)
        return;
    if (walkEnded || Vec3::Distance(u->Node().Position(), point) < destinationReachedTreshold) {
        hasReached = true;
        u->ChangeState(UnitStateMashine::CommandEnum::Extract);
        return;
    }
    if (agent && progress.Held(agent->RemainingDistance(), u->GetScene().Clock().deltaTime))
        AnswerHold(*u);
}

void GoToTargetState::AnswerHold(Unit& u) {
    NavAgent* agent = u.navigationAgent.Get();
    Level* level = Level::Instance();
    if (progress.Holds() == 1 && agent) {
        agent->SetDestination(point);
        return;
    }
    // This worker already counts as sent to its resource, so the island now offers a
    // resource with fewer workers, or the next standing point round the same one.
    Resurce* next = progress.Holds() == 2 && level ? level->GetFreeResurse(&u) : nullptr;
    if (!next || !agent) {
        u.ChangeState(UnitStateMashine::CommandEnum::GoToHomeAfterTarget);
        return;
    }
    point = next->GetPoint();
    u.SetResurce(next);
    agent->SetDestination(point);
}

void GoToTargetState::EndState() {
    Unit* u = unit.Get();
    Resurce* r = u ? u->GetResurce() : nullptr;
    if (!r || r->isDead)
        return;
    SceneNode& node = u->Node();
    if (NavAgent* agent = u->navigationAgent.Get())
        agent->SetDestination(node.Position());
    node.SetRotation(FacingFlat(node.Position(), r->Node().Position()));
}

void GoToTargetState::TriggerEnterHandler(Collider&) {}

void GoToTargetState::TriggerStayHandler(Collider&) {}

} // namespace dh
