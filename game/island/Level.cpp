#include "game/island/Level.h"

#include "engine/log/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/core/ConstParams.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/island/LevelIsland.h"
#include "game/island/Resurce.h"
#include "game/services/MainAnalitics.h"
#include "game/ui/FinishUnitSellPanel.h"
#include "game/ui/MainUI.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace dh {

namespace {

constexpr std::string_view TAG = "island";
constexpr std::string_view CLONE_SUFFIX = "(Clone)";
// A saved resource is the authored one at the same place: saves keep positions to the
// digit, so this only absorbs float noise.
constexpr float RESTORE_MATCH_DISTANCE = 0.01f; // world units

std::string WithoutClone(std::string name) {
    for (size_t at = name.find(CLONE_SUFFIX); at != std::string::npos; at = name.find(CLONE_SUFFIX, at))
        name.erase(at, CLONE_SUFFIX.size());
    return name;
}

bool Harvests(const Unit& unit, const std::string& id) {
    if (!unit.unitParamsData)
        return false;
    const std::vector<std::string>& kinds = unit.unitParamsData->targetResurses;
    return std::find(kinds.begin(), kinds.end(), id) != kinds.end();
}

float Distance(const Unit& unit, const Component& other) {
    return (other.Node().Position() - unit.Node().Position()).Length();
}

bool AnyOut(const std::vector<Ref<Unit>>& list) {
    return std::any_of(list.begin(), list.end(), [](const Ref<Unit>& u) { return u && !u->done; });
}

// Someone of the crew can harvest a kind still left on the island.
bool CanHarvestWhatIsLeft(const std::vector<Ref<Unit>>& crew, const std::vector<Ref<Resurce>>& resurses) {
    return std::any_of(crew.begin(), crew.end(), [&](const Ref<Unit>& u) {
        return u && std::any_of(resurses.begin(), resurses.end(), [&](const Ref<Resurce>& r) {
                   return r && !r->isDead && Harvests(*u, r->ID());
               });
    });
}

} // namespace

void Level::OnCreate() {
    SingletonMono<Level>::OnCreate();
    if (LevelIsland* island = GetComponentInChildren<LevelIsland>())
        island->Bake();
}

void Level::StartResourceExtraction() {
    if (LevelManager* manager = LevelManager::Instance())
        manager->SaveLevel();
    MergeManager* board = MergeManager::Instance();
    if (board)
        board->Save();

    units.clear();
    if (board)
        for (Unit* unit : board->GetAllUnits())
            units.emplace_back(unit);
    SpawnEnemy();
    phase = Phase::Run;

    for (const Ref<Unit>& unit : units)
        if (unit)
            unit->done = false;
    for (const Ref<Unit>& enemy : enemyOnLevel)
        if (enemy)
            enemy->done = false;

    // Copies: a unit sent off may come home, or die, inside its own Init, and either
    // reaches back into these lists.
    const std::vector<Ref<Unit>> runners = units;
    const std::vector<Ref<Unit>> enemies = enemyOnLevel;
    for (const Ref<Unit>& unit : runners)
        if (unit)
            unit->Init();
    for (const Ref<Unit>& enemy : enemies)
        if (enemy)
            enemy->Init();

    if (board)
        board->EndMerge();
    if (!AnyOut(units))
        CheckAllUnitsHome();
}

void Level::SpawnEnemy() {
    const auto soldiers = std::count_if(units.begin(), units.end(), [](const Ref<Unit>& u) {
        return u && u->SideID() == ConstParams::SOLDER_SIDE;
    });
    if (soldiers == 0)
        return;
    const int target = std::clamp(static_cast<int>(soldiers) - 1, MIN_ENEMIES, MAX_ENEMIES);
    const std::vector<Vec3> places = UsableSpawnPoints();
    const int reachable = std::min(target, static_cast<int>(places.size()));
    if (reachable < target)
        LogTagged(TAG, "only " + std::to_string(places.size()) + " usable spawn points for " +
                           std::to_string(target) + " enemies");
    for (int i = static_cast<int>(enemyOnLevel.size()); i < reachable; ++i)
        SpawnEnemyAt(places[static_cast<size_t>(i)]);
}

std::vector<Unit*> Level::SpawnEnemyForVideo() {
    const std::vector<Vec3> places = UsableSpawnPoints();
    if (static_cast<int>(places.size()) < VIDEO_ENEMIES)
        LogTagged(TAG, "only " + std::to_string(places.size()) + " usable spawn points for the staged pair");
    std::vector<Unit*> spawned;
    for (size_t i = 0; i < places.size() && static_cast<int>(i) < VIDEO_ENEMIES; ++i)
        if (Unit* enemy = SpawnEnemyAt(places[i]))
            spawned.push_back(enemy);
    return spawned;
}

std::vector<Vec3> Level::UsableSpawnPoints() const {
    const Navigation& navigation = GetScene().System<Navigation>();
    std::vector<Vec3> usable;
    for (size_t i = 0; i < spawnPoints.size(); ++i) {
        if (std::optional<Vec3> onMesh = navigation.SamplePosition(spawnPoints[i], SPAWN_SNAP_DISTANCE))
            usable.push_back(*onMesh + Vec3::Up() * SPAWN_LIFT);
        else
            LogTagged(TAG,
                      "spawn point " + std::to_string(i) + " has no walkable ground within reach; skipped");
    }
    return usable;
}

Unit* Level::SpawnEnemyAt(Vec3 position) {
    const LevelManager* manager = LevelManager::Instance();
    const Template tpl = manager ? manager->EnemyPrefab() : Template{};
    if (!tpl) {
        LogTagged(TAG, "no enemy template to spawn");
        return nullptr;
    }
    SceneNode& node = GetScene().Spawn(tpl, position, Quat::Identity());
    Unit* enemy = node.GetComponent<Unit>();
    if (!enemy) {
        LogTagged(TAG, "enemy template " + tpl.name + " has no Unit");
        Destroy(node);
        return nullptr;
    }
    enemyOnLevel.emplace_back(enemy);
    return enemy;
}

Resurce* Level::GetFreeResurse(const Unit* unit) const {
    if (!unit)
        return nullptr;
    // The first of the candidates that are least sent-to and nearest, in list order: the
    // head of a stable sort by those two keys.
    Resurce* best = nullptr;
    float bestDistance = 0.0f;
    for (const Ref<Resurce>& ref : resurses) {
        Resurce* resurce = ref.Get();
        if (!resurce || resurce->isDead || !Harvests(*unit, resurce->ID()))
            continue;
        const float distance = Distance(*unit, *resurce);
        if (!best || resurce->curPointTotal < best->curPointTotal ||
            (resurce->curPointTotal == best->curPointTotal && distance < bestDistance)) {
            best = resurce;
            bestDistance = distance;
        }
    }
    return best;
}

Unit* Level::GetNearestEnemy(const Unit* unit) const {
    if (!unit)
        return nullptr;
    const std::vector<Ref<Unit>>& searched = unit->SideID() == ConstParams::ENEMY_SIDE ? units : enemyOnLevel;
    // The first of the stable order by side (highest first), then distance: squared
    // distances rank the candidates, and the root is taken only to confirm a new best,
    // because two squares apart can have the same root, which the order counts as a tie.
    const Vec3 from = unit->Node().Position();
    Unit* best = nullptr;
    float bestSquare = 0.0f;
    float bestDistance = 0.0f;
    for (const Ref<Unit>& ref : searched) {
        Unit* other = ref.Get();
        if (!other || other->done)
            continue;
        const float square = (other->Node().Position() - from).SqrLength();
        if (best && other->SideID() <= best->SideID()) {
            if (other->SideID() < best->SideID() || square >= bestSquare || std::sqrt(square) >= bestDistance)
                continue;
        }
        best = other;
        bestSquare = square;
        bestDistance = std::sqrt(square);
    }
    return best;
}

void Level::CheckAllUnitsHome() {
    Log("CheckAllUnitsHome");
    if (AnyOut(units)) {
        Log("CheckAllUnitsHome");
        return;
    }
    // A decided level stays decided: a late death (a unit sinking, an enemy struck as the
    // last worker arrives) must not show the windows or report the level a second time.
    if (phase == Phase::Complete || phase == Phase::Lost)
        return;

    const int level = Prefs::GetInt(PREF_LEVEL);
    if (FinishLevel()) {
        phase = Phase::Complete;
        if (MainUI* ui = MainUI::Instance())
            ui->LevelComplite();
        if (MoneyManager* money = MoneyManager::Instance())
            money->SaveMoney();
        if (MergeManager* board = MergeManager::Instance())
            board->FinishLevel();
        if (FinishUnitSellPanel* panel = FinishUnitSellPanel::Instance())
            panel->SetAll();
        // The sale is paid: from here a relaunch is on the next level.
        if (LevelManager* manager = LevelManager::Instance())
            manager->StoreLevelComplete();
        if (MainAnalitics* analitics = MainAnalitics::Instance())
            analitics->FinishLevel(level);
        return;
    }
    // Survivors who can harvest nothing that is left (woodcutters with only rocks left)
    // would come home from every run: with nothing to buy either, that level is lost too.
    const MoneyManager* money = MoneyManager::Instance();
    if (CanHarvestWhatIsLeft(units, resurses) || (money && money->CanBuyAnithing())) {
        phase = Phase::Merge;
        if (MergeManager* board = MergeManager::Instance())
            board->StartMerge();
        ResetResurces();
        if (LevelManager* manager = LevelManager::Instance())
            manager->SaveLevelWithMoney();
        return;
    }
    phase = Phase::Lost;
    if (LevelManager* manager = LevelManager::Instance())
        manager->SaveLevelWithMoney();
    if (MainUI* ui = MainUI::Instance())
        ui->ShowRestart();
    if (MainAnalitics* analitics = MainAnalitics::Instance())
        analitics->LevelFailed(level);
}

bool Level::FinishLevel() const {
    if (AnyOut(units))
        return false;
    return std::all_of(resurses.begin(), resurses.end(),
                       [](const Ref<Resurce>& r) { return !r || r->isDead; });
}

void Level::ResetResurces() {
    for (const Ref<Resurce>& resurce : resurses)
        if (resurce)
            resurce->curPointTotal = 0;
}

void Level::RemoveUnit(const Unit* unit) {
    std::vector<Ref<Unit>>& list = unit && unit->SideID() == ConstParams::ENEMY_SIDE ? enemyOnLevel : units;
    int found = -1;
    for (size_t i = list.size(); unit && i-- > 0;)
        if (list[i].Get() == unit) {
            found = static_cast<int>(i);
            break;
        }
    if (found >= 0)
        list.erase(list.begin() + found);
    Log(std::to_string(found));
}

void Level::Save(int levelNumber, int levelPrefab, float islandRotation) {
    ReadWriteJson().WriteToDisk(MakeSave(levelNumber, levelPrefab, islandRotation), SAVE_LEVEL);
}

void Level::Load(const LevelSave& save) {
    // Each entry is used once, so two resources of one kind standing together take one each.
    std::vector<bool> taken(save.resourceSaves.size(), false);
    int whole = 0;
    for (const Ref<Resurce>& ref : resurses) {
        Resurce* resurce = ref.Get();
        if (!resurce)
            continue;
        const std::string name = WithoutClone(resurce->Node().Name());
        const Vec3 at = resurce->Node().Position();
        const ResourceSave* entry = nullptr;
        for (size_t i = 0; i < save.resourceSaves.size() && !entry; ++i) {
            const ResourceSave& candidate = save.resourceSaves[i];
            const Vec3 saved{candidate.xPos, candidate.yPos, candidate.zPos};
            if (!taken[i] && candidate.prefabName == name &&
                (saved - at).Length() <= RESTORE_MATCH_DISTANCE) {
                taken[i] = true;
                entry = &candidate;
            }
        }
        if (!entry) {
            ++whole;
            continue;
        }
        if (entry->countRes > resurce->countResuceTotal) {
            LogTagged(TAG, "saved " + name + " holds " + std::to_string(entry->countRes) +
                               ", more than its stock; it stays whole");
            continue;
        }
        resurce->LoadDestroyedRes(std::max(entry->countRes, 0));
    }
    if (whole > 0)
        LogTagged(TAG, "saved island has no entry for " + std::to_string(whole) +
                           " of its resources at their place; they stay whole");
}

LevelSave Level::MakeSave(int levelNumber, int levelPrefab, float islandRotation) const {
    LevelSave save;
    save.levelNumber = levelNumber;
    save.levelPrefab = levelPrefab;
    save.islandRotation = islandRotation;
    for (const Ref<Resurce>& ref : resurses) {
        const Resurce* resurce = ref.Get();
        if (!resurce)
            continue;
        const Vec3 at = resurce->Node().Position();
        ResourceSave entry;
        entry.prefabName = WithoutClone(resurce->Node().Name());
        entry.xPos = at.x;
        entry.yPos = at.y;
        entry.zPos = at.z;
        // A lost level is played again from a whole island, after a restart or a relaunch
        // alike: what was left of it may be what nobody on the board can harvest.
        entry.countRes = phase == Phase::Lost ? resurce->countResuceTotal : resurce->StockLeft();
        save.resourceSaves.push_back(std::move(entry));
    }
    return save;
}

} // namespace dh
