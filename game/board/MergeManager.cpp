/*
 * Carries the merge board through a level: it slides the boat in, fills its cells, opens and
 * closes the merge phase and slides everything out again. OnEnable loads the boat and starts the
 * slide whose end calls StartMerge; OnStart then restores or grants units, which needs the boat's
 * cells to exist. The cells of `currentBoat` are the only record of who stands where, so placing,
 * merging and saving all read or write `cell->unit`. New units come from SpawnUnit, and its caller
 * puts them in a cell. FinishLevel ends the phase through EndMerge before the anchor moves away.
 */
#include "game/board/MergeManager.h"

#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/board/MoneyManager.h"
#include "game/core/Tools.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/UnitsSave.h"
#include "game/fx/HapticsManager.h"
#include "game/fx/ParticlesManager.h"
#include "game/fx/SoundManager.h"
#include "game/services/MainAnalitics.h"
#include "game/ui/MainUI.h"
#include "game/ui/TutorialManager.h"

#include <charconv>

namespace dh {

namespace {

constexpr std::string_view TAG = "board";
constexpr std::string_view STARTER_KIND = "1";

// A spawned unit faces the camera: a half turn about the vertical axis.
Quat UnitRotation() {
    return Quat::Euler(0.0f, 180.0f, 0.0f);
}

void TutorialStep() {
    if (TutorialManager* tutorial = TutorialManager::Instance())
        tutorial->ProcesStep();
}

// The number of entries the saved board lists, damaged ones included: a board that lists
// units of which none can be placed is told apart from one saved empty.
size_t SavedEntryCount() {
    // The file is read again here because the loaded save no longer shows how many entries were
    // listed. Three unusable entries give 3, and the caller grants a starter; an empty list gives
    // 0, and the board stays empty.
    std::optional<std::string> text = DataFolder::Read(ReadWriteJson().FileName(SAVE_UNITS));
    std::optional<Json> json = text ? ParseJson(*text, SAVE_UNITS) : std::nullopt;
    if (!json || !json->is_object() || !json->contains("mergePanelUnits"))
        return 0;
    const Json& units = (*json)["mergePanelUnits"];
    return units.is_array() ? units.size() : 0;
}

} // namespace

void MergeManager::OnEnable() {
    // The board is set up once, when the scene first enables it.
    if (simpleMouseControl)
        return;
    simpleMouseControl = std::make_unique<SimpleMouseControl>(GetScene().System<InputSystem>());
    // The pointer actions are enabled now, but no drag callback is connected until StartMerge, so
    // pressing during the slide in moves nothing.
    simpleMouseControl->Enable();
    plane = Plane(Vec3::Up(), Vec3(0.0f, DRAG_PLANE_HEIGHT, 0.0f));
    // Loaded before the slide so that the boat hangs on the anchor and travels with it, and so
    // that OnStart finds cells to fill.
    LoadBoat(Prefs::GetInt(PREF_BOAT));
    // Without an anchor there is no slide, and so no StartMerge at its end.
    if (!boatPoint) {
        LogTagged(TAG, "no boat anchor; the board has no boat");
        return;
    }
    GetScene()
        .System<Tweens>()
        .MoveX(*boatPoint, 0.0f, SLIDE_SECONDS)
        .SetEase(Ease::OutSine)
        .OnComplete([this] {
            PlayGameSound(GameSound::BoatArrived);
            StartMerge();
        })
        .LinkTo(*this);
}

void MergeManager::OnStart() {
    RestoreOrGrant();
}

void MergeManager::RestoreOrGrant() {
    if (MainAnalitics* analitics = MainAnalitics::Instance())
        analitics->StartLevel(Prefs::GetInt(PREF_LEVEL));
    LevelManager* levelManager = LevelManager::Instance();
    std::optional<UnitsSave> save;
    // `save` stays empty when the level is not resumed, which leads to the starter branch below.
    if (levelManager && levelManager->NeedLoadLevelFromSave())
        ReadWriteJson().LoadFromDisk(save, SAVE_UNITS);
    if (save) {
        for (const MergePanelUnit& entry : save->mergePanelUnits)
            InstUnit(entry.id, entry.unitLevel, entry.gridIndex);
        // A board saved empty stays empty; one whose every unit was unusable starts afresh.
        if (GetUnitsOnGrid().empty() && SavedEntryCount() > 0) {
            LogTagged(TAG, "no saved unit could be placed; the board starts with a new woodcutter");
            GrantStarter();
        }
    } else {
        GrantStarter();
    }
    // Comes last, when the board already holds its restored or granted units.
    if (TutorialManager* tutorial = TutorialManager::Instance())
        tutorial->PrepareFirstLevel();
}

void MergeManager::GrantStarter() {
    InstUnit(std::string(STARTER_KIND), 0);
    // Saved with the start-up's other writes, so that a relaunch never finds the level
    // begun over a board that belongs to another level (one sold at its end).
    Save();
}

Unit* MergeManager::SpawnUnit(const std::string& id, int level, Vec3 position) {
    if (!mergeData) {
        LogTagged(TAG, "no unit catalogue");
        return nullptr;
    }
    const Template* tpl = mergeData->GetMinerPrefab(id, level);
    // The parameters are looked up only when a template was found, so a missing kind is logged
    // once. Both are settled before anything is spawned, which leaves nothing to undo on a miss.
    const UnitParamsData* params = tpl ? mergeData->GetUnitParamsData(id, level) : nullptr;
    if (!params)
        return nullptr;
    SceneNode& node = GetScene().Spawn(*tpl, position, UnitRotation(), boatPoint.Get());
    Unit* unit = node.GetComponent<Unit>();
    if (!unit) {
        LogTagged(TAG, "template " + tpl->name + " has no Unit");
        Destroy(node);
        return nullptr;
    }
    unit->level = level;
    // Points into the catalogue, so the catalogue must outlive the unit. The kind id is not set
    // here; it has to come with the template.
    unit->unitParamsData = params;
    return unit;
}

bool MergeManager::InstUnit(const std::string& id, int level) {
    // The cell is only marked occupied after the spawn succeeds, so a failed spawn leaves it free.
    GridItem* cell = GetRandomFreeGridItem();
    if (!cell)
        return false;
    Vec3 position = cell->Node().Position() + highOffset;
    Unit* unit = SpawnUnit(id, level, position);
    if (!unit)
        return false;
    cell->unit = unit;
    if (ParticlesManager* particles = ParticlesManager::Instance())
        particles->InitInstUnitParticle(position);
    return true;
}

void MergeManager::InstUnit(const std::string& id, int level, int gridIndex) {
    // Only a damaged save names a cell the boat does not have, or a unit the catalogue lacks.
    std::string entry = "saved unit of kind \"" + id + "\" level " + std::to_string(level);
    // With 12 cells the valid indexes are 0 to 11. The sign is tested before the cast to size_t,
    // which would turn -1 into a huge index.
    if (!currentBoat || gridIndex < 0 || gridIndex >= static_cast<int>(currentBoat->GridItems().size())) {
        LogTagged(TAG, entry + " names cell " + std::to_string(gridIndex) +
                           ", which this boat does not have; left out");
        return;
    }
    GridItem* cell = currentBoat->GridItems()[static_cast<size_t>(gridIndex)].Get();
    if (!cell)
        return;
    if (Unit* unit = SpawnUnit(id, level, cell->Node().Position() + highOffset))
        cell->unit = unit;
    else
        LogTagged(TAG,
                  entry + " on cell " + std::to_string(gridIndex) + " is not in the catalogue; left out");
}

void MergeManager::BuyUnit(const std::string& id) {
    if (InstUnit(id, 0)) {
        PlayGameSound(GameSound::Purchase);
        PlayGameHaptic(GameHaptic::Purchase);
        // `mergeData` needs no test: InstUnit returns true only after SpawnUnit has used it.
        const UnitParamsData* params = mergeData->GetUnitParamsData(id, 0);
        MoneyManager* money = MoneyManager::Instance();
        if (params && money)
            money->Buy(params->price);
    }
    TutorialStep();
    Save();
}

bool MergeManager::CanBuyUnit(std::string_view id) const {
    int kind = 0;
    auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), kind);
    // The whole id must be a number: "2x" parses as 2 but stops early and is refused, as are an
    // empty id and one too large for int.
    if (error != std::errc() || end != id.data() + id.size()) {
        LogTagged(TAG, "unit kind \"" + std::string(id) + "\" is not a number");
        return false;
    }
    // Kind "3" needs boat level 2 or higher; kind "1" is on offer from the first boat.
    return BoatLevel() >= kind - 1;
}

bool MergeManager::HaveFreeSpace() const {
    if (!currentBoat)
        return false;
    // The same three tests as in GetRandomFreeGridItem, and they must stay alike: a yes here
    // promises a cell to InstUnit.
    for (const Ref<GridItem>& cell : currentBoat->GridItems())
        if (cell && cell->IsFree() && cell->IsUsable())
            return true;
    return false;
}

GridItem* MergeManager::GetRandomFreeGridItem() const {
    std::vector<GridItem*> free;
    if (currentBoat)
        for (const Ref<GridItem>& cell : currentBoat->GridItems())
            if (cell && cell->IsFree() && cell->IsUsable())
                free.push_back(cell.Get());
    // The list may be empty; InstUnit takes a null result as "no room".
    return Tools::RandomFromLis(free);
}

GridItem* MergeManager::GetGridItem(const Unit* unit) const {
    if (!currentBoat || !unit)
        return nullptr;
    for (const Ref<GridItem>& cell : currentBoat->GridItems())
        if (cell && cell->unit == unit)
            return cell.Get();
    return nullptr;
}

std::vector<Unit*> MergeManager::GetAllUnits() const {
    std::vector<Unit*> units;
    if (currentBoat)
        for (const Ref<GridItem>& cell : currentBoat->GridItems())
            if (cell && cell->unit && !cell->unit->isDead)
                units.push_back(cell->unit.Get());
    return units;
}

std::map<int, Unit*> MergeManager::GetUnitsOnGrid() const {
    std::map<int, Unit*> units;
    if (currentBoat)
        for (size_t i = 0; i < currentBoat->GridItems().size(); ++i) {
            // The key is the cell's index on the boat, empty cells counted: units on cells 0 and 3
            // give keys 0 and 3. Saves and a change of boat rely on these indexes.
            const Ref<GridItem>& cell = currentBoat->GridItems()[i];
            if (cell && cell->unit)
                units.emplace(static_cast<int>(i), cell->unit.Get());
        }
    return units;
}

std::optional<std::pair<Unit*, Unit*>> MergeManager::MergeablePair() const {
    const std::vector<Unit*> units = GetAllUnits();
    for (size_t a = 0; a < units.size(); ++a)
        for (size_t b = a + 1; b < units.size(); ++b)
            if (CanMerge(units[a], units[b]))
                return std::pair{units[a], units[b]};
    return std::nullopt;
}

bool MergeManager::CanMerge(const Unit* a, const Unit* b) const {
    // The identity test keeps a unit dropped on itself from counting as two equal ones.
    if (!a || !b || a == b || !mergeData || a->id != b->id || a->level != b->level)
        return false;
    std::optional<int> maxLevel = mergeData->GetMaxLevelMiners(a->id);
    // The top level cannot merge: with a highest level of 4, two units of level 3 make one of
    // level 4, and two of level 4 are refused.
    return maxLevel && a->level < *maxLevel;
}

bool MergeManager::Merge(Unit* a, Unit* b) {
    TutorialStep();
    if (!CanMerge(a, b))
        return false;
    int level = a->level + 1;
    Vec3 position = b->Node().Position();
    // Found while the cell still refers to `b`; once it holds the merged unit this search would
    // miss it.
    GridItem* cell = GetGridItem(b);
    // Spawned before the old units are destroyed, so a failure here leaves both of them on the
    // board.
    Unit* merged = SpawnUnit(a->id, level, position);
    if (!merged)
        return false;
    if (cell)
        cell->unit = merged;
    if (ParticlesManager* particles = ParticlesManager::Instance())
        particles->InitMergeParticle(position);
    PlayGameSound(GameSound::Merge, level);
    PlayGameHaptic(GameHaptic::Merge);
    // The cell of `a` is not cleared by hand: its reference reads none from the end of the frame,
    // and until then Save skips the unit as one being destroyed.
    Destroy(a->Node());
    Destroy(b->Node());
    // Saved in the frame of the drop, which also stores the tutorial's step: the two
    // land together.
    Save();
    return true;
}

void MergeManager::Save() {
    UnitsSave save;
    // Units destroyed in this frame are gone from the board when its writes land.
    for (const auto& [gridIndex, unit] : GetUnitsOnGrid())
        if (!unit->Node().IsDestroying())
            save.mergePanelUnits.push_back(MergePanelUnit{gridIndex, unit->id, unit->level});
    // The whole board is written anew each time, so a unit that has left it needs no removal from
    // the file.
    ReadWriteJson().WriteToDisk(save, SAVE_UNITS);
    Prefs::Save();
}

void MergeManager::StartMerge() {
    TutorialStep();
    // A merge phase opened while one is open would connect the drag a second time.
    DisconnectDrag();
    mergeOpen = true;
    if (simpleMouseControl) {
        SimpleMouseControl::GameActions game = simpleMouseControl->Game();
        // Kept as an action of its own, apart from EndDrag, so that each release stops the merge
        // hint whatever the drag did.
        endAction = [](const InputCallbackContext&) {
            if (ParticlesManager* particles = ParticlesManager::Instance())
                particles->StopShowingMagnets();
        };
        // The order is a contract with DisconnectDrag, which removes by position: press, move,
        // release, release. A callback added here needs its removal there.
        dragCallbackIds = {
            game.Down().Performed().Add([this](const InputCallbackContext& c) { StartDrag(c); }),
            game.Position().Performed().Add([this](const InputCallbackContext& c) { BeingDrag(c); }),
            game.Down().Cancelled().Add([this](const InputCallbackContext& c) { EndDrag(c); }),
            game.Down().Cancelled().Add(endAction),
        };
    }
    if (MainUI* ui = MainUI::Instance()) {
        ui->ShowMergeWindow(true);
        if (ui->buyButtonsPanel)
            ui->buyButtonsPanel->CheckButtons();
    }
}

void MergeManager::EndMerge() {
    // Disconnected first, so no pointer event can pick up or move a unit while the phase is being
    // closed.
    DisconnectDrag();
    mergeOpen = false;
    // A bought boat still at sea would fight the slide away.
    if (newBoatSail)
        newBoatSail->Land();
    // A unit still held when the phase closes goes back to its cell rather than stay
    // wherever the finger left it.
    LetGoOfSelected();
    if (MainUI* ui = MainUI::Instance())
        ui->ShowMergeWindow(false);
}

void MergeManager::LetGoOfSelected() {
    if (selectedUnit) {
        // ReturnSelected takes no argument, so the selection is cleared only after it has run.
        ReturnSelected();
        selectedUnit.Reset();
        if (ParticlesManager* particles = ParticlesManager::Instance())
            particles->StopShowingMagnets();
    }
    // Cleared even when nothing was held, since a press on empty deck may have no release to end
    // it.
    isTuched = false;
}

void MergeManager::DisconnectDrag() {
    // An empty list means nothing is connected, which lets StartMerge and EndMerge call this
    // unconditionally.
    if (dragCallbackIds.empty() || !simpleMouseControl)
        return;
    SimpleMouseControl::GameActions game = simpleMouseControl->Game();
    game.Down().Performed().Remove(dragCallbackIds[0]);
    game.Position().Performed().Remove(dragCallbackIds[1]);
    game.Down().Cancelled().Remove(dragCallbackIds[2]);
    game.Down().Cancelled().Remove(dragCallbackIds[3]);
    // Emptied so that a second call does not remove the same ids again.
    dragCallbackIds.clear();
}

void MergeManager::FinishLevel() {
    EndMerge();
    // The phase closes at once, while the slide starts 0.5 s later and lasts 1.5 s, so the boat is
    // away 2 s after the call.
    Invoke(
        [this] {
            // The anchor is tested when the delay ends, as it may have gone in the meantime. The
            // units are its children and leave with it.
            if (boatPoint)
                GetScene()
                    .System<Tweens>()
                    .MoveX(*boatPoint, SLIDE_OUT_X, SLIDE_SECONDS)
                    .SetEase(Ease::InSine);
        },
        SLIDE_OUT_DELAY);
}

} // namespace dh
