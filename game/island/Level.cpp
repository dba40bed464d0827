#include "game/island/Level.h"

#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/services/MainAnalitics.h"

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
