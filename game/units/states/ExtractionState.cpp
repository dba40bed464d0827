/*
 * Harvests the unit's resource blow by blow until the resource is dead or the backpack is full.
 * StartState turns the tool colliders on and hooks the chop event; with a resource set, an event
 * runs ResourceExtraction, which takes items, sends their visible pieces to the backpack slots and
 * adds the load. UpdateState watches for the end and turns the unit to its work. SetCommandToUnit
 * picks the way out, and EndState unhooks the event and turns the tools off.
 */
#include "game/units/states/ExtractionState.h"

#include "engine/log/Log.h"
#include "game/fx/CurveMove.h"
#include "game/fx/MyTween.h"
#include "game/island/Resurce.h"
#include "game/units/BackPackMono.h"
#include "game/units/Facing.h"
#include "game/units/Unit.h"
#include "game/units/UnitAnimationEventHandler.h"

#include <optional>

namespace dh {

namespace {

bool BackpackFull(const Unit& unit) {
    // A missing backpack counts as full, so such a unit is sent home and not on to another target.
    return !unit.backpack || !unit.backpack->HaveFreeSpace();
}

// The piece flies from the resource to its slot's anchor and then rides on it.
void FlyIntoSlot(SceneNode& piece, SceneNode* anchor, int order) {
    MyTween* driver = MyTween::Instance();
    if (!driver) {
        LogTagged("units", "no curve flight driver in the scene; the piece goes straight into its slot");
        if (anchor) {
            piece.SetParent(anchor, false);
            piece.SetLocalPosition({});
        }
        return;
    }
    std::shared_ptr<CurveMove> flight =
        driver->MakeCurveMove(driver->curveY, driver->curveLinear, &piece, std::nullopt, anchor,
                              ExtractionState::PIECE_FLIGHT_SECONDS);
    // Pieces of one blow leave one after another: order 0 starts without delay, order 2 after two
    // staggers.
    flight->SetDelay(static_cast<float>(order) * ExtractionState::PIECE_STAGGER);
    // The flight fires its own completion, so a bare pointer to it is safe and keeps the
    // callback allocation-free; the piece and the slot are the flight's own references.
    flight->onComplite.Add([f = flight.get()] {
        // Either node may be gone when the flight lands; the piece is then not attached.
        if (SceneNode* moved = f->currentTransform.Get())
            if (SceneNode* slot = f->target.Get())
                moved->SetParent(slot, true);
    });
    driver->AddCurveMove(std::move(flight));
}

} // namespace

ExtractionState::ExtractionState(Unit* unit_) : unit(unit_) {}

Unit* ExtractionState::GetUnit() const {
    return unit.Get();
}

void ExtractionState::SetUnit(Unit* value) {
    unit = value;
}

void ExtractionState::StartState() {
    Unit* u = unit.Get();
    if (!u)
        return;
    if (Animator* animator = u->animator.Get())
        animator->SetTrigger(Unit::TRIGGER_CHOP);
    // The handler is cleared when this state ends, and the unit's current state outlives
    // it; a bare pointer keeps the callback inside std::function's own storage.
    if (UnitAnimationEventHandler* handler = u->animationEventHandler.Get())
        handler->onChop = [this] {
            if (Unit* served = unit.Get(); served && served->GetResurce())
                ResourceExtraction();
        };
    SetToolColliders(true);
}

void ExtractionState::UpdateState() {
    Unit* u = unit.Get();
    if (!u)
        return;
    Resurce* r = u->GetResurce();
    // Checked every frame, so a resource that dies between this unit's blows ends the harvest
    // without waiting for the next chop event.
    if ((r && r->isDead) || BackpackFull(*u))
        SetCommandToUnit();
    RotateWhenExtract();
}

void ExtractionState::RotateWhenExtract() {
    Unit* u = unit.Get();
    if (Resurce* r = u ? u->GetResurce() : nullptr)
        u->Node().SetRotation(FacingFlat(u->Node().Position(), r->Node().Position()));
}

void ExtractionState::SetCommandToUnit() {
    if (Unit* u = unit.Get())
        u->ChangeState(BackpackFull(*u) ? UnitStateMashine::CommandEnum::GoToHomeAfterExtract
                                        : UnitStateMashine::CommandEnum::GoToTargetAfterExtract);
}

void ExtractionState::ResourceExtraction() {
    Unit* u = unit.Get();
    Resurce* r = u ? u->GetResurce() : nullptr;
    if (!r || !u->backpack) {
        SetCommandToUnit();
        return;
    }
    // The amount is narrowed twice, by the resource and then by the backpack. If a blow asks for
    // 5, the resource answers 4 and the backpack 2, then c is 2. Without unit parameters the blow
    // asks for 0.
    const int perBlow = u->unitParamsData ? u->unitParamsData->countExtraction : 0;
    const int a = r->AvailableCount(perBlow);
    const int c = u->backpack->AvailableCount(a);
    if (a == 0 || c == 0) {
        SetCommandToUnit();
        return;
    }
    ResurceItem item = r->ResourceExtraction(c);
    // Read before the new items are added, since it is the first free slot: with 3 items carried
    // and 2 taken, the pieces go to slots 3 and 4.
    const int k = u->backpack->GetCountitems();
    // Without a visible backpack the load is carried unseen.
    if (BackPackMono* view = u->backPackMono.Get())
        for (int j = 0; j < item.count; ++j) {
            SceneNode* piece = r->InstResurceBackpack();
            SceneNode* anchor = view->GetPoint(k + j);
            view->AddResurce(k + j, piece);
            if (piece)
                FlyIntoSlot(*piece, anchor, j);
        }
    u->backpack->AddResurceItem(item);
    r->ExtractionEffect();
    // No switch of state is made here. If this blow filled the backpack or finished the resource,
    // UpdateState finds that out and gives the command.
    r->CheckDead();
}

void ExtractionState::EndState() {
    if (Unit* u = unit.Get()) {
        if (UnitAnimationEventHandler* handler = u->animationEventHandler.Get())
            handler->onChop = nullptr;
        SetToolColliders(false);
    }
}

void ExtractionState::SetToolColliders(bool on) {
    if (Unit* u = unit.Get())
        for (const Ref<Collider>& tool : u->collidersTool)
            if (Collider* c = tool.Get())
                c->SetEnabled(on);
}

void ExtractionState::TriggerEnterHandler(Collider&) {}

void ExtractionState::TriggerStayHandler(Collider&) {}

} // namespace dh
