#include "game/island/Level.h"

#include "engine/log/Log.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"

namespace dh {

void Level::StartResourceExtraction() {
    if (LevelManager* manager = LevelManager::Instance())
        manager->SaveLevel();
    CheckAllUnitsHome();
}

void Level::CheckAllUnitsHome() {
    Log("CheckAllUnitsHome");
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
