#include "app/AutoPlayer.h"

#include "app/PlayStage.h"
#include "app/PlayerHand.h"
#include "game/board/Boat.h"
#include "game/board/GridItem.h"
#include "game/board/MergeData.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/board/UnitParamsData.h"
#include "game/island/Level.h"
#include "game/island/Resurce.h"
#include "game/units/Unit.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace dh {

namespace {

// The merge window's buttons, by their widget names (docs/buttons.md).
constexpr const char* SCREEN_BUTTONS[] = {"StartButton", "BuyUnit1",      "BuyUnit2",      "BuyUnit3",
                                          "BuyUnit4",    "UpgradeButton", "NextBoatButton"};

struct CellUnit {
    int cell = 0;
    std::string id;
    int level = 0;
};

// The board, the island and the catalogue as the bot reads them for one decision.
struct View {
    std::vector<CellUnit> units;           // the units on the board, in cell order
    int freeCells = 0;                     // open cells with no unit
    std::map<std::string, int> remaining;  // resource kind -> units left on the island
    std::map<std::string, int> carried;    // resource kind -> what the crew carries home in one run
    std::vector<std::string> workerKinds;  // kinds that harvest something, catalogue order
    std::vector<std::string> soldierKinds; // kinds that harvest nothing
    std::map<std::string, std::vector<std::string>> harvests; // kind -> resource kinds
    int soldiers = 0;
    int enemies = 0;
    int money = 0;
};

const UnitParamsData* Params(const MergeManager& board, const std::string& id, int level) {
    return board.mergeData ? board.mergeData->GetUnitParamsData(id, level) : nullptr;
}

std::optional<View> Look() {
    const MergeManager* board = MergeManager::Instance();
    const Boat* boat = board ? board->CurrentBoat() : nullptr;
    if (!boat || !board->mergeData)
        return std::nullopt;
    View view;
    for (const Upgrades& ladder : board->mergeData->miners) {
        const UnitParamsData* first = Params(*board, ladder.id, 0);
        if (!first)
            continue;
        view.harvests[ladder.id] = first->targetResurses;
        (first->targetResurses.empty() ? view.soldierKinds : view.workerKinds).push_back(ladder.id);
    }
    const std::vector<Ref<GridItem>>& cells = boat->GridItems();
    for (size_t i = 0; i < cells.size(); ++i) {
        const GridItem* cell = cells[i].Get();
        if (!cell || !cell->IsUsable())
            continue;
        const Unit* unit = cell->unit.Get();
        if (!unit || unit->isDead) {
            view.freeCells += unit ? 0 : 1;
            continue;
        }
        view.units.push_back({static_cast<int>(i), unit->id, unit->level});
        const UnitParamsData* params = Params(*board, unit->id, unit->level);
        if (!params)
            continue;
        if (params->targetResurses.empty())
            ++view.soldiers;
        for (const std::string& kind : params->targetResurses)
            view.carried[kind] += params->sizeBackpack;
    }
    if (const MoneyManager* wallet = MoneyManager::Instance())
        view.money = wallet->totalMoney;
    if (const Level* island = Level::Instance()) {
        for (const Ref<Resurce>& resurce : island->Resurses())
            if (resurce && !resurce->isDead)
                view.remaining[resurce->ID()] += std::max(resurce->countResuceCurrent, 0);
        view.enemies =
            static_cast<int>(std::count_if(island->enemyOnLevel.begin(), island->enemyOnLevel.end(),
                                           [](const Ref<Unit>& enemy) { return enemy && !enemy->isDead; }));
    }
    return view;
}

// Units on the board of that kind.
int Crew(const View& view, const std::string& id) {
    return static_cast<int>(
        std::count_if(view.units.begin(), view.units.end(), [&](const CellUnit& u) { return u.id == id; }));
}

bool BoatSailing() {
    const MergeManager* board = MergeManager::Instance();
    return board && board->BoatSailing();
}

std::string BuyButtonOf(const std::string& id) {
    return "BuyUnit" + id;
}

// What the crew as it stands leaves on the island, of the resources a kind harvests, after
// the runs the bot plans for a level.
int Shortfall(const View& view, const std::string& id) {
    int left = 0;
    for (const std::string& kind : view.harvests.at(id)) {
        auto remaining = view.remaining.find(kind);
        auto carried = view.carried.find(kind);
        left += std::max((remaining == view.remaining.end() ? 0 : remaining->second) -
                             AutoPlayer::PLANNED_RUNS * (carried == view.carried.end() ? 0 : carried->second),
                         0);
    }
    return left;
}

// The price of the level-0 workers that would carry home what the crew falls short on in
// the planned runs: a player who spends that on the deck starts a big island too thin.
int ReserveForCrew(const View& view) {
    const MergeManager* board = MergeManager::Instance();
    int reserve = 0;
    for (const std::string& id : view.workerKinds) {
        const int shortfall = Shortfall(view, id);
        const UnitParamsData* params = board ? Params(*board, id, 0) : nullptr;
        if (shortfall <= 0 || !params)
            continue;
        const int perWorker = std::max(params->sizeBackpack, 1) * AutoPlayer::PLANNED_RUNS;
        reserve += (shortfall + perWorker - 1) / perWorker * params->price;
    }
    return reserve;
}

struct WorkerChoice {
    std::string id;      // the kind to buy now; empty for none
    bool wanted = false; // the island holds more than the crew carries home in one run
};

// Among the worker kinds on offer whose resources one run does not clear: first a kind
// with no crew yet, then the one with the most left over. When the first choice has no
// crew and cannot be paid, the bot saves up for it rather than buying another kind.
WorkerChoice ChooseWorker(const View& view, const PlayerHand& hand) {
    std::vector<std::string> candidates;
    for (const std::string& id : view.workerKinds)
        if (Shortfall(view, id) > 0 && hand.Shows(BuyButtonOf(id)))
            candidates.push_back(id);
    std::stable_sort(candidates.begin(), candidates.end(), [&](const std::string& a, const std::string& b) {
        const bool aNew = Crew(view, a) == 0;
        const bool bNew = Crew(view, b) == 0;
        return aNew != bNew ? aNew : Shortfall(view, a) > Shortfall(view, b);
    });
    WorkerChoice choice;
    choice.wanted = !candidates.empty();
    for (const std::string& id : candidates) {
        if (hand.PressableButton(BuyButtonOf(id))) {
            choice.id = id;
            break;
        }
        if (Crew(view, id) == 0 && view.freeCells > 0)
            break;
    }
    return choice;
}

} // namespace

std::string AutoPlayer::ShownButtons() const {
    std::string shown;
    for (const char* name : SCREEN_BUTTONS)
        if (hand.Shows(name))
            shown += std::string(shown.empty() ? "" : ", ") + name +
                     (hand.PressableButton(name) ? "" : " (greyed)");
    return "(buttons shown: " + (shown.empty() ? std::string("none") : shown) + ")";
}

AutoPlayer::AutoPlayer(PlayerHand& h) : hand(h) {}

std::string AutoPlayer::PlayMergePhase() {
    refusedMerges.clear();
    hand.Frames(REACTION_FRAMES);
    int waited = 0;
    for (int actions = 0; CurrentPlayStage() == PlayStage::Merge;) {
        if (actions < MAX_ACTIONS && Act()) {
            ++actions;
            waited = 0;
            continue;
        }
        if (Press("StartButton"))
            return {};
        if (waited >= WAIT_FOR_START) {
            // With no start button on screen, a player taps the one offer there is (the
            // tutorial's purchase step), whatever the plan for the crew says.
            if (actions < MAX_ACTIONS && BuyOfferedUnit()) {
                ++actions;
                waited = 0;
                continue;
            }
            return "stuck in the merge phase: no start button to press, and nothing to merge or buy " +
                   ShownButtons();
        }
        hand.Frames(SETTLE_FRAMES);
        waited += SETTLE_FRAMES;
    }
    return {};
}

bool AutoPlayer::Act() {
    std::optional<View> seen = Look();
    if (!seen)
        return false;
    // Merging makes room: two units in one cell carry less than the two did, so while a
    // cell is free the bot fills it instead, unless nothing else can be pressed (the
    // tutorial's merge step shows no button at all).
    if ((seen->freeCells == 0 || !AnythingToBuy()) && MergeEqualUnits())
        return true;
    seen = Look();
    if (!seen)
        return false;
    const View& view = *seen;

    const MergeManager* board = MergeManager::Instance();
    const WorkerChoice workers = ChooseWorker(view, hand);
    const bool workerWanted = workers.wanted;
    const std::string& worker = workers.id;

    // Soldiers: one more than the enemies, and each kind tried once, in a pair, when it first
    // comes on offer; never with the money the crew needs (an enemy left standing hunts
    // the workers).
    const int reserve = ReserveForCrew(view);
    std::string soldier;
    bool untried = false;
    for (const std::string& id : view.soldierKinds) {
        const UnitParamsData* params = board ? Params(*board, id, 0) : nullptr;
        if (!params || !hand.PressableButton(BuyButtonOf(id)))
            continue;
        const bool fresh = !bought.contains(id);
        const int needed = params->price * (fresh ? SOLDIERS_TO_TRY_ONE - view.soldiers : 1) + reserve;
        if (view.money < needed)
            continue;
        soldier = id; // the last on offer: the later kinds are the stronger
        if (fresh) {
            untried = true;
            break;
        }
    }
    const int soldiersWanted = std::max(SOLDIERS_TO_TRY_ONE, view.enemies + 1);
    // Soldiers already in the fight, or enemies waiting, come before anything else.
    if ((view.enemies > 0 || view.soldiers > 0) && view.soldiers < soldiersWanted && !soldier.empty())
        return BuyUnit(soldier);
    // A bigger deck serves every level after this one: it comes first whenever the money
    // pays for it and still buys the crew this island needs, three times over: the sale at the end
    // gives back only half of it, and the next island is bigger.
    if (InvestInTheDeck(view.money - CREW_RESERVES * reserve))
        return true;
    if (!worker.empty())
        return BuyUnit(worker);
    if (workerWanted && view.freeCells == 0 && (Press("UpgradeButton") || Press("NextBoatButton")))
        return true;
    if (!workerWanted && untried) {
        if (view.freeCells >= SOLDIERS_TO_TRY_ONE)
            return BuyUnit(soldier);
        if (MergeEqualUnits()) // room for the pair
            return true;
    }
    if (workerWanted)
        return false; // the money goes to the crew first
    return InvestInTheDeck(view.money);
}

bool AutoPlayer::InvestInTheDeck(int spare) {
    const MergeManager* board = MergeManager::Instance();
    if (!board)
        return false;
    if (board->CanUpgradeBoat())
        return board->GetPriceBoatUpgrade() <= spare && Press("UpgradeButton");
    return board->HaveNextBoat() && board->GetPriceBoat() <= spare && Press("NextBoatButton");
}

bool AutoPlayer::AnythingToBuy() const {
    for (const char* button :
         {"BuyUnit1", "BuyUnit2", "BuyUnit3", "BuyUnit4", "UpgradeButton", "NextBoatButton"})
        if (hand.PressableButton(button))
            return true;
    return false;
}

bool AutoPlayer::MergeEqualUnits() {
    std::optional<View> view = Look();
    const MergeManager* board = MergeManager::Instance();
    if (!view || !board)
        return false;
    // The lowest pair first: that is where new units join.
    std::optional<std::pair<CellUnit, CellUnit>> best;
    for (size_t a = 0; a < view->units.size(); ++a)
        for (size_t b = a + 1; b < view->units.size(); ++b) {
            const CellUnit& x = view->units[a];
            const CellUnit& y = view->units[b];
            if (x.id != y.id || x.level != y.level || !Params(*board, x.id, x.level + 1) ||
                refusedMerges.contains({x.cell, y.cell}))
                continue;
            if (!best || x.level < best->first.level)
                best = std::make_pair(x, y);
        }
    if (!best)
        return false;
    const size_t before = view->units.size();
    if (!hand.DragCell(best->second.cell, best->first.cell).empty()) {
        refusedMerges.insert({best->first.cell, best->second.cell});
        return false;
    }
    hand.Frames(SETTLE_FRAMES);
    std::optional<View> after = Look();
    if (!after || after->units.size() >= before)
        refusedMerges.insert({best->first.cell, best->second.cell});
    return true;
}

bool AutoPlayer::BuyOfferedUnit() {
    for (const char* id : {"1", "2", "3", "4"})
        if (hand.PressableButton(BuyButtonOf(id)))
            return BuyUnit(id);
    return false;
}

bool AutoPlayer::BuyUnit(const std::string& id) {
    if (!Press(BuyButtonOf(id).c_str()))
        return false;
    ++bought[id];
    return true;
}

bool AutoPlayer::Press(const char* button) {
    if (!hand.Click(button).empty())
        return false;
    hand.Frames(SETTLE_FRAMES);
    // A bought boat sails in with the crew before the board takes a tap or a drag again.
    if (BoatSailing()) {
        const float sail = NewBoatSail::OUT_SECONDS + NewBoatSail::IN_SECONDS;
        hand.FramesUntil([] { return !BoatSailing(); }, static_cast<int>(sail / hand.StepSeconds()) + 1);
    }
    return true;
}

} // namespace dh
