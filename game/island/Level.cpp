#include "game/island/Level.h"

#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/core/ConstParams.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/island/Resurce.h"
#include "game/services/MainAnalitics.h"

#include <algorithm>
#include <string>

namespace dh {

void Level::StartResourceExtraction() {
    // The stored state is the island and the board as they are when the run begins.
    if (LevelManager* manager = LevelManager::Instance())
        manager->SaveLevel();
    MergeManager* board = MergeManager::Instance();
    units.clear();
    if (board) {
        board->Save();
        for (Unit* unit : board->GetAllUnits())
            units.emplace_back(unit);
        board->EndMerge();
    }
    if (units.empty())
        CheckAllUnitsHome();
}

void Level::CheckAllUnitsHome() {
    Log("CheckAllUnitsHome");
    // Units out on the island report back when they get home or die.
    if (!units.empty()) {
        Log("CheckAllUnitsHome");
        return;
    }
    // Nothing is left to harvest on an island without resources: the level is complete.
    if (MoneyManager* money = MoneyManager::Instance())
        money->SaveMoney();
    if (MergeManager* board = MergeManager::Instance())
        board->FinishLevel();
    if (MainAnalitics* analitics = MainAnalitics::Instance())
        analitics->FinishLevel(Prefs::GetInt(PREF_LEVEL));
}

Resurce* Level::GetFreeResurse(const Unit& unit) const {
    if (!unit.unitParamsData)
        return nullptr;
    const std::vector<std::string>& kinds = unit.unitParamsData->targetResurses;
    std::vector<Resurce*> candidates;
    for (const Ref<Resurce>& ref : resurses)
        if (Resurce* r = ref.Get();
            r && !r->isDead && std::find(kinds.begin(), kinds.end(), r->ID()) != kinds.end())
            candidates.push_back(r);
    const Vec3 from = unit.Node().Position();
    std::stable_sort(candidates.begin(), candidates.end(), [from](const Resurce* a, const Resurce* b) {
        if (a->curPointTotal != b->curPointTotal)
            return a->curPointTotal < b->curPointTotal;
        return Vec3::Distance(from, a->Node().Position()) < Vec3::Distance(from, b->Node().Position());
    });
    return candidates.empty() ? nullptr : candidates.front();
}

Unit* Level::GetNearestEnemy(const Unit& unit) const {
    const std::vector<Ref<Unit>>& list = unit.SideID() == ConstParams::ENEMY_SIDE ? units : enemyOnLevel;
    std::vector<Unit*> alive;
    for (const Ref<Unit>& ref : list)
        if (Unit* u = ref.Get())
            alive.push_back(u);
    const Vec3 from = unit.Node().Position();
    std::stable_sort(alive.begin(), alive.end(), [from](const Unit* a, const Unit* b) {
        if (a->SideID() != b->SideID())
            return a->SideID() > b->SideID();
        return Vec3::Distance(from, a->Node().Position()) < Vec3::Distance(from, b->Node().Position());
    });
    for (Unit* u : alive)
        if (!u->done)
            return u;
    return nullptr;
}

void Level::RemoveUnit(const Unit& unit) {
    std::vector<Ref<Unit>>& list = unit.SideID() == ConstParams::ENEMY_SIDE ? enemyOnLevel : units;
    int found = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Get() == &unit)
            found = static_cast<int>(i);
    if (found >= 0)
        list.erase(list.begin() + found);
    Log(std::to_string(found));
}

void Level::Save(int levelNumber, int levelPrefab, float islandRotation) {
    ReadWriteJson().WriteToDisk(MakeSave(levelNumber, levelPrefab, islandRotation), SAVE_LEVEL);
}

void Level::Load(const LevelSave&) {}

LevelSave Level::MakeSave(int levelNumber, int levelPrefab, float islandRotation) const {
    LevelSave save;
    save.levelNumber = levelNumber;
    save.levelPrefab = levelPrefab;
    save.islandRotation = islandRotation;
    return save;
}

} // namespace dh
