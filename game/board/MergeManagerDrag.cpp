// Drag and drop on the board: press on a unit to pick it up, move to slide it over the
// deck, release to drop it on a free cell (a move), on an equal unit (a merge) or
// anywhere else (back to its own cell).
#include "game/board/MergeManager.h"

#include "engine/log/Log.h"
#include "engine/physics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/fx/ParticlesManager.h"
#include "game/fx/SoundManager.h"
#include "game/ui/UnitPanel.h"

#include <limits>

namespace dh {

namespace {

Unit* UnitOf(const Collider& collider) {
    return collider.Node().GetComponentInParent<Unit>();
}

GridItem* CellOf(const Collider& collider) {
    return collider.Node().GetComponentInParent<GridItem>();
}

} // namespace

std::optional<Ray> MergeManager::PointerRay() const {
    Camera* camera = Camera::Main();
    if (!camera || !simpleMouseControl)
        return std::nullopt;
    return camera->ScreenPointToRay(simpleMouseControl->Game().Position().ReadValue<Vec2>());
}

Unit* MergeManager::UnitUnderPointer(const Ray& ray) const {
    std::optional<RaycastHit> hit = GetScene().System<Physics>().Raycast(ray, RAY_DISTANCE, unitLayer);
    if (Unit* unit = hit ? UnitOf(*hit->collider) : nullptr)
        return unit;
    // Off every figure: the load labels, which stand out around the heads. Where labels
    // overlap, the one over the unit nearest the eye is taken.
    const Vec2 pointer = simpleMouseControl->Game().Position().ReadValue<Vec2>();
    Unit* labelled = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (Unit* unit : GetAllUnits()) {
        const UnitPanel* panel = unit->infoPanel.Get();
        const RectTransform* rect = panel ? panel->rectTransform.Get() : nullptr;
        if (!rect || !panel->Node().ActiveInHierarchy() || !rect->ScreenRect().Contains(pointer))
            continue;
        const float distance = Vec3::Distance(ray.origin, unit->Node().Position());
        if (distance < nearest) {
            nearest = distance;
            labelled = unit;
        }
    }
    return labelled;
}

void MergeManager::StartDrag(const InputCallbackContext&) {
    isTuched = true;
    // The units are at sea with the boat: a press there picks nothing up.
    if (BoatSailing())
        return;
    std::optional<Ray> ray = PointerRay();
    if (!ray)
        return;
    Unit* unit = UnitUnderPointer(*ray);
    // Only a unit that stands on the board can be dragged and sent back to its cell.
    if (!unit || !GetGridItem(unit))
        return;
    std::optional<float> along = plane.Raycast(*ray);
    if (!along)
        return;
    selectedUnit = unit;
    PlayGameSound(GameSound::UnitPickedUp);
    curssorOffset = ray->GetPoint(*along) - unit->Node().Position();
    // A unit still gliding onto a cell is taken from the glide, which would fight the finger.
    GetScene().System<Tweens>().KillTweensOf(unit->Node());
}

void MergeManager::BeingDrag(const InputCallbackContext&) {
    if (!isTuched || !selectedUnit)
        return;
    std::optional<Ray> ray = PointerRay();
    std::optional<float> along = ray ? plane.Raycast(*ray) : std::nullopt;
    if (!along)
        return;
    selectedUnit->Node().SetPosition(ray->GetPoint(*along) - curssorOffset);
    EffectMerge();
}

MergeManager::DropTarget MergeManager::FindTarget(const Unit& dragged) const {
    DropTarget target;
    Ray down(dragged.Node().Position() + Vec3(0.0f, DROP_RAY_HEIGHT, 0.0f), Vec3::Down());
    for (const RaycastHit& hit :
         GetScene().System<Physics>().RaycastAll(down, RAY_DISTANCE, unitAndGridLayer)) {
        if (Unit* unit = UnitOf(*hit.collider)) {
            if (unit == &dragged)
                continue;
            target.unit = unit;
            break;
        }
        if (GridItem* cell = CellOf(*hit.collider))
            target.cell = cell;
    }
    return target;
}

void MergeManager::EffectMerge() {
    Unit* dragged = selectedUnit.Get();
    ParticlesManager* particles = ParticlesManager::Instance();
    if (!dragged || !particles)
        return;
    DropTarget found = FindTarget(*dragged);
    Unit* target = found.unit;
    if (!target && found.cell && found.cell->unit && found.cell->unit != dragged)
        target = found.cell->unit.Get();
    if (!target) {
        particles->StopShowingMagnets();
        return;
    }
    if (CanMerge(dragged, target))
        particles->ShowMagnetPlus(dragged->Node().Position(), target->Node().Position());
    else
        particles->ShowMagnetMinus(dragged->Node().Position(), target->Node().Position());
}

void MergeManager::EndDrag(const InputCallbackContext&) {
    isTuched = false;
    Unit* dragged = selectedUnit.Get();
    if (!dragged)
        return;
    DropTarget found = FindTarget(*dragged);
    bool placed = false;
    bool mergeTried = false;
    if (found.unit) {
        mergeTried = true;
        placed = Merge(dragged, found.unit);
    } else if (found.cell) {
        Unit* holder = found.cell->unit.Get();
        if (!holder || holder == dragged) {
            MoveOnto(*dragged, *found.cell);
            if (GridItem* from = GetGridItem(dragged))
                from->unit.Reset();
            found.cell->unit = dragged;
            placed = true;
        } else {
            mergeTried = true;
            placed = Merge(dragged, holder);
        }
    }
    if (!placed)
        ReturnSelected();
    // A merge made has a sound of its own.
    if (!mergeTried)
        PlayGameSound(GameSound::UnitDropped);
    else if (!placed)
        PlayGameSound(GameSound::MergeRefused);
    selectedUnit.Reset();
}

void MergeManager::ReturnSelected() {
    Unit* unit = selectedUnit.Get();
    if (GridItem* home = GetGridItem(unit))
        MoveOnto(*unit, *home);
}

void MergeManager::MoveOnto(Unit& unit, const GridItem& cell) {
    GetScene().System<Tweens>().Move(unit.Node(), cell.Node().Position() + highOffset, PLACE_SECONDS);
}

bool MergeManager::ReplaceUnit(Unit& unit) {
    Ray down(unit.Node().Position() + Vec3(0.0f, DROP_RAY_HEIGHT, 0.0f), Vec3::Down());
    for (const RaycastHit& hit :
         GetScene().System<Physics>().RaycastAll(down, RAY_DISTANCE, unitAndGridLayer)) {
        GridItem* cell = CellOf(*hit.collider);
        if (cell && cell->Node().ActiveInHierarchy()) {
            cell->unit = unit;
            MoveOnto(unit, *cell);
            Log("ray ok");
            return true;
        }
    }
    Log("ray fail");
    return false;
}

void MergeManager::SetToNearestFreeGrid(Unit& unit) {
    GridItem* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    if (currentBoat)
        for (const Ref<GridItem>& cell : currentBoat->GridItems()) {
            if (!cell || !cell->IsFree() || !cell->IsUsable())
                continue;
            float distance = Vec3::Distance(cell->Node().Position(), unit.Node().Position());
            if (distance < best) {
                best = distance;
                nearest = cell.Get();
            }
        }
    if (!nearest) {
        Log("nearest fail");
        return;
    }
    nearest->unit = unit;
    MoveOnto(unit, *nearest);
    Log("nearest ok");
}

} // namespace dh
