/*
 * Gathers saved preferences, live game objects and the screen, island and phase reports into one
 * JSON object. The saved values and the live balance and boat are read from separate sources,
 * neither worked out from the other. A missing manager yields null for its part and the rest is
 * still filled in.
 */
#include "game/scene/StateDump.h"

#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"
#include "game/board/Boat.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/flow/SaveKeys.h"
#include "game/scene/IslandDump.h"
#include "game/scene/ScreenState.h"
#include "game/ui/MainUI.h"
#include "game/units/Unit.h"

namespace dh {

namespace {

// HasKey tells a key that was never saved, shown as null, from one saved as 0. A new key has to be
// added to this list to show up.
Json PreferenceValues() {
    Json prefs = Json::object();
    for (std::string_view key : {PREF_MONEY, PREF_LEVEL, PREF_PREVIOUS_LEVEL, PREF_BOAT, PREF_UPGRADE,
                                 PREF_SHOW_MINER_BUTTON, PREF_TUT_STEP})
        prefs[std::string(key)] = Prefs::HasKey(key) ? Json(Prefs::GetInt(key)) : Json(nullptr);
    return prefs;
}

Json BoatState(const Boat* boat) {
    if (!boat)
        return nullptr;
    Json cells = Json::array();
    const std::vector<Ref<GridItem>>& items = boat->GridItems();
    // An empty slot still gets an entry, inactive and without a unit, so an entry's place in the
    // array equals its index.
    for (size_t i = 0; i < items.size(); ++i) {
        const GridItem* cell = items[i].Get();
        Json entry = Json::object();
        entry["index"] = static_cast<int>(i);
        entry["active"] = cell && cell->Node().ActiveInHierarchy();
        const Unit* unit = cell ? cell->unit.Get() : nullptr;
        if (unit) {
            Json u = Json::object();
            u["id"] = unit->id;
            u["level"] = unit->level;
            entry["unit"] = u;
        } else {
            entry["unit"] = nullptr;
        }
        cells.push_back(entry);
    }
    Json state = Json::object();
    state["level"] = boat->Level();
    state["upgradeStep"] = boat->upgradeStep;
    state["cells"] = cells;
    return state;
}

// The merge phase shows its window from the moment it opens to the moment it closes.
bool MergePhaseOpen() {
    // A window that is itself active but sits under an inactive parent counts as closed.
    const MainUI* ui = MainUI::Instance();
    return ui && ui->mergeWindow && ui->mergeWindow->ActiveInHierarchy();
}

} // namespace

Json DumpState() {
    Json state = Json::object();
    state["prefs"] = PreferenceValues();
    const MoneyManager* money = MoneyManager::Instance();
    state["balance"] = money ? Json(money->totalMoney) : Json(nullptr);
    const MergeManager* board = MergeManager::Instance();
    // No board manager and a board without a current boat both end up as null.
    state["boat"] = BoatState(board ? board->CurrentBoat() : nullptr);
    state["mergePhaseOpen"] = MergePhaseOpen();
    state["screen"] = ScreenState();
    state["island"] = IslandState();
    state["phase"] = PlayPhase();
    return state;
}

} // namespace dh
