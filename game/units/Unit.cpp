#include "game/units/Unit.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/board/MoneyManager.h"
#include "game/core/ConstParams.h"
#include "game/core/Tools.h"
#include "game/flow/LevelManager.h"
#include "game/fx/SoundManager.h"
#include "game/island/Level.h"
#include "game/island/Resurce.h"
#include "game/ui/InfoPanels.h"
#include "game/ui/UnitPanel.h"
#include "game/units/BackPackMono.h"
#include "game/units/UnitAnimationEventHandler.h"
#include "game/units/WariorStateMachine.h"

namespace dh {

Resurce* Unit::GetResurce() const {
    return resurce.Get();
}

void Unit::SetResurce(Resurce* value) {
    resurce = value;
}

void Unit::OnStart() {
    if (!infoPanel && sideID < ConstParams::SOLDER_SIDE)
        if (InfoPanels* panels = InfoPanels::Instance()) {
            const float height = PANEL_HEIGHT + PANEL_HEIGHT_PER_LEVEL * static_cast<float>(level);
            infoPanel = panels->UnitInfoPanel(Node(), Vec3::Up() * height, false);
        }
    if (!unitParamsData)
        LogTagged("units", Node().Name() + " has no unit parameters; it carries nothing and has no health");
    backpack = std::make_unique<Backpack>(unitParamsData ? unitParamsData->sizeBackpack : 0);
    UpdateBackPack();
    health = unitParamsData ? static_cast<float>(unitParamsData->maxHealth) : 0.0f;
}

void Unit::Init() {
    if (sideID >= ConstParams::SOLDER_SIDE)
        unitStateMashine = std::make_unique<WariorStateMachine>(this);
    else
        unitStateMashine = std::make_unique<UnitStateMashine>(this);
    done = false;
    // Home is where the unit stands when sent off: a glide onto its cell still under way
    // (the last stretch home, a drop's move) is finished first, and the place is taken
    // before the agent puts the unit onto the walkable surface, which on the board lies
    // below the cells' standing points.
    GetScene().System<Tweens>().KillTweensOf(Node(), true);
    startPos = Node().Position();
    EnableAgent();
    if (backpack)
        backpack->onUpdate = [this] { UpdateBackPack(); };
    if (NavAgent* agent = navigationAgent.Get())
        agent->speed = unitParamsData ? unitParamsData->velocityRun : 0.0f;
    InitAnimator();
    ChangeState(UnitStateMashine::CommandEnum::GoToTarget);
    EnableAgent();
}

void Unit::EnableAgent() {
    if (NavAgent* agent = navigationAgent.Get())
        agent->SetEnabled(true);
}

void Unit::InitAnimator() {
    if (Animator* a = animator.Get()) {
        a->SetFloat(FLOAT_SPEED_CHOP, 1.0f);
        a->SetFloat(FLOAT_SPEED_RUN, 1.0f);
    }
}

void Unit::ChangeState(UnitStateMashine::CommandEnum command) {
    if (!unitStateMashine) {
        LogTagged("units", "a command reached a unit that has not begun a run");
        return;
    }
    if (std::shared_ptr<IUnitState> ending = currentState)
        ending->EndState();
    std::shared_ptr<IUnitState> newState = unitStateMashine->GetNextStateByCommand(command);
    currentState = newState;
    if (newState)
        newState->StartState();
}

void Unit::UpdateBackPack() {
    UnitPanel* panel = infoPanel.Get();
    if (!panel || !backpack)
        return;
    panel->SetValueText(std::to_string(backpack->GetCountitems()) + "/" +
                        std::to_string(backpack->MaxCount()));
}

void Unit::ClearBackPack() {
    if (BackPackMono* view = backPackMono.Get())
        view->Finish(nullptr);
    if (!backpack)
        return;
    const bool loaded = backpack->GetCountitems() > 0;
    if (loaded)
        PlayGameSound(GameSound::LoadDelivered);
    if (MoneyManager* money = MoneyManager::Instance())
        money->SellBackback(*backpack);
    backpack->ClearBackPack();
    // The island is stored with the balance its load brought: a relaunch during the run
    // neither pays for the same trees again nor loses the payment.
    if (loaded)
        if (LevelManager* manager = LevelManager::Instance())
            manager->SaveLevelWithMoney();
}

void Unit::TakeDamage(float damage_) {
    health -= damage_;
    if (health <= 0.0f)
        Death();
}

void Unit::RestoreHealth(float increaseHealth) {
    health += increaseHealth;
}

void Unit::Death() {
    if (isDead)
        return;
    isDead = true;
    PlayGameSound(sideID >= ConstParams::ENEMY_SIDE ? GameSound::EnemyDeath : GameSound::UnitDeath);
    if (Level* level_ = Level::Instance())
        level_->RemoveUnit(this);
    if (Animator* a = animator.Get())
        a->SetTrigger(TRIGGER_DEAD);
    if (NavAgent* agent = navigationAgent.Get())
        agent->SetStopped(true);
    if (Level* level_ = Level::Instance())
        level_->CheckAllUnitsHome();
    if (UnitPanel* panel = infoPanel.Get())
        panel->Node().SetActive(false);

    // The sink starts from the place of death whatever moves the body in the meantime.
    // The tween dies with the node if something else removes it first, so its setter and
    // completion never meet a freed body, and a bare pointer keeps them allocation-free.
    const Vec3 from = Node().Position();
    SceneNode* body = &Node();
    GetScene()
        .System<Tweens>()
        .To<Vec3>([from] { return from; }, [body](Vec3 p) { body->SetPosition(p); },
                  from + Vec3::Down() * SINK_DEPTH, SINK_SECONDS)
        .SetDelay(SINK_DELAY)
        .LinkTo(Node())
        .OnComplete([body] { Destroy(*body); });
}

void Unit::OnUpdate() {
    if (std::shared_ptr<IUnitState> state = currentState)
        state->UpdateState();
}

void Unit::OnTriggerEnter(Collider& other) {
    if (std::shared_ptr<IUnitState> state = currentState)
        state->TriggerEnterHandler(other);
}

void Unit::OnTriggerStay(Collider& other) {
    if (std::shared_ptr<IUnitState> state = currentState)
        state->TriggerStayHandler(other);
}

void Unit::OnDestroy() {
    if (UnitAnimationEventHandler* handler = animationEventHandler.Get())
        handler->onChop = nullptr;
}

bool Unit::Equals(const Ref<Object>& other) const {
    return other && other->InstanceId() == InstanceId();
}

std::string Unit::ToString() const {
    return TextForm(this);
}

} // namespace dh
