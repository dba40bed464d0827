#pragma once

#include "engine/input/InputAction.h"
#include "engine/math/Plane.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "game/board/Boat.h"
#include "game/board/BoatTemplates.h"
#include "game/board/GridItem.h"
#include "game/board/MergeData.h"
#include "game/board/NewBoatSail.h"
#include "game/core/SingletonMono.h"
#include "game/services/SimpleMouseControl.h"
#include "game/units/Unit.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dh {

// The merge board: the cells on the deck of the current boat, each holding at most one
// unit. It places bought units, restores the board of a resumed level or grants a
// starter woodcutter, merges two equal units into one of the next level, saves itself
// to "UnitsSave", opens and closes the merge phase, drives dragging and dropping with
// the pointer, slides the boat in and out with the level, and buys and upgrades boats.
//
// Every unit on the board is a child of `boatPoint`, not of the boat, so the units
// survive a change of boat and move with the anchor.
class MergeManager : public SingletonMono<MergeManager> {
public:
    static constexpr float SLIDE_SECONDS = 1.5f;     // the boat's slide in and out
    static constexpr float SLIDE_OUT_DELAY = 0.5f;   // from FinishLevel to the slide out
    static constexpr float SLIDE_OUT_X = -30.0f;     // where the anchor slides out to, world x
    static constexpr float PLACE_SECONDS = 0.2f;     // a unit's move onto a cell
    static constexpr float RAY_DISTANCE = 100.0f;    // reach of the picking and drop rays
    static constexpr float DROP_RAY_HEIGHT = 10.0f;  // the drop ray starts this far above the unit
    static constexpr float DRAG_PLANE_HEIGHT = 0.5f; // world y of the drag plane

    const MergeData* mergeData = nullptr;                   // the unit catalogue, authored
    std::unique_ptr<SimpleMouseControl> simpleMouseControl; // created when the board is enabled
    bool isTuched = false;                                  // the pointer is pressed
    LayerMask unitLayer = 0;           // layers the picking ray hits: the units' colliders; authored
    LayerMask unitAndGridLayer = 0;    // layers the drop ray hits: units and cells; authored
    Plane plane;                       // the horizontal drag plane
    Ref<Unit> selectedUnit;            // the unit being dragged, or none
    Vec3 highOffset{0.0f, 1.0f, 0.0f}; // from a cell's position to its unit's
    Vec3 curssorOffset; // the pointer's point on the drag plane minus the dragged unit's position
    std::function<void(const InputCallbackContext&)> endAction; // on release: stops the merge hint
    float xrot = 0.0f;                                          // authored; nothing reads it
    std::vector<BoatTemplate> boatsPrefabs; // the boats by level, authored; levels 0 to count - 1
    Ref<Boat> currentBoat;                  // the boat the board lives on
    Ref<SceneNode> boatPoint;               // the anchor of the boat and of every unit on the board, authored
    Ref<NewBoatSail> newBoatSail; // brings a bought boat in; authored, may be none (swapped in place)

    Boat* CurrentBoat() const { return currentBoat.Get(); }
    // The hull the player sees: the old one while a bought boat's sail still shows it.
    const Boat* BoatOnShow() const;
    // A bought boat is sailing in: the board takes no drag and its buttons are covered.
    bool BoatSailing() const { return newBoatSail && newBoatSail->Sailing(); }

    // Board set-up when the board is first enabled: pointer actions, drag plane, the boat
    // of the stored level, and the slide in that opens the merge phase when it ends.
    void OnEnable() override;
    // Second start-up phase: reports the level start, then restores or grants the units.
    void OnStart() override;

    // A new unit on a random free, usable cell; false (nothing happens) when there is none.
    bool InstUnit(const std::string& id, int level);
    // A new unit on the cell of that grid index, neither choosing nor testing the cell:
    // the restore of a saved board.
    void InstUnit(const std::string& id, int level, int gridIndex);
    // Buys a level-0 unit of the kind: charged only when it was placed; then the tutorial
    // step and a save, whether or not it was. The balance is not tested here.
    void BuyUnit(const std::string& id);
    // Kind n is on offer from boat level n - 1 on.
    bool CanBuyUnit(std::string_view id) const;
    bool HaveFreeSpace() const;
    // The living units on the board, in board order.
    std::vector<Unit*> GetAllUnits() const;
    // Grid index to unit for every occupied cell, dead units included.
    std::map<int, Unit*> GetUnitsOnGrid() const;
    // The first two living units, in board order, that can merge; none when no two can.
    std::optional<std::pair<Unit*, Unit*>> MergeablePair() const;
    // Merges `a` (dragged) onto `b`: a unit of the next level in `b`'s cell, both old ones
    // destroyed, and a save 0.1 s later. Each call is a tutorial step, merged or not.
    bool Merge(Unit* a, Unit* b);
    // Writes the occupied cells to "UnitsSave" and flushes the preference store.
    void Save();
    // Opens the merge phase: the drag callbacks, the board window and the buy buttons.
    void StartMerge();
    // Closes it: the drag callbacks are disconnected and the window hidden.
    void EndMerge();
    // Closes the merge phase and slides the boat away.
    void FinishLevel();

    // Boats.
    // The stored "boat" key read as the nearest boat there is: only a damaged key names a
    // level below the first boat or past the last.
    int BoatLevel() const;
    bool HaveNextBoat() const;
    // The next boat's price; 0 when there is none.
    int GetPriceBoat() const;
    bool CanBuyBoat() const;
    // Stores the raised boat level, replaces the boat and shows what the new boat unlocks.
    void BuyNewBoat();
    // Charges the boat's price and replaces the current boat by it; every unit keeps its
    // grid index. While the merge phase is open the new boat sails in with the units
    // (newBoatSail); otherwise they stand on the new deck at once.
    void BuyBoat(int levelBoat);
    bool CanUpgradeBoat() const;
    int GetPriceBoatUpgrade() const;
    // Opens one more cell and charges the boat's upgrade price.
    void UpgradeBoat();

private:
    friend struct MergeManagerInternals;

    GridItem* GetRandomFreeGridItem() const;
    GridItem* GetGridItem(const Unit* unit) const;
    bool CanMerge(const Unit* a, const Unit* b) const;
    // A unit of the catalogue's kind and level at a position on the board; none when the
    // catalogue has no such entry (logged there).
    Unit* SpawnUnit(const std::string& id, int level, Vec3 position);
    void RestoreOrGrant();
    // The starter woodcutter of a level that does not resume, saved at once.
    void GrantStarter();
    void LoadBoat(int levelBoat);
    const BoatTemplate* FindBoatTemplate(int levelBoat) const;
    void MoveOnto(Unit& unit, const GridItem& cell);
    // Every unit of the board onto its cell at once, any glide stopped.
    void PlaceUnitsOnCells();
    // The unit held by the finger goes back to its cell and the finger lets go.
    void LetGoOfSelected();
    void DisconnectDrag();

    // Drag and drop.
    void StartDrag(const InputCallbackContext& context);
    void BeingDrag(const InputCallbackContext& context);
    void EndDrag(const InputCallbackContext& context);
    std::optional<Ray> PointerRay() const;
    // The unit of the board that the player presses on: the first figure the ray meets,
    // else the unit whose load label is under the pointer.
    Unit* UnitUnderPointer(const Ray& ray) const;
    struct DropTarget {
        Unit* unit = nullptr;
        GridItem* cell = nullptr;
    };
    DropTarget FindTarget(const Unit& dragged) const;
    void EffectMerge();
    void ReturnSelected();
    // Two placement operations of the board that the drop does not use.
    bool ReplaceUnit(Unit& unit);
    void SetToNearestFreeGrid(Unit& unit);

    // The drag callbacks connected while the merge phase is open: press performed, position
    // performed, release, release (endAction). None while closed.
    std::vector<InputAction::Callbacks::Id> dragCallbackIds;
    bool mergeOpen = false; // between StartMerge and EndMerge: the boat stands at rest
};

} // namespace dh
