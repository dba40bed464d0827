#include "game/flow/LevelManager.h"

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "game/core/Tools.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/island/Level.h"
#include "game/island/LevelRandom.h"

namespace dh {

namespace {

constexpr std::string_view TAG = "level";

} // namespace

void LevelManager::OnCreate() {
    SingletonMono<LevelManager>::OnCreate();

    int level = Prefs::GetInt(PREF_LEVEL);
    // A negative number can only come from a damaged preference file. It is put back to
    // the first level, so that the resume test and the completion count from there too.
    if (level < 0) {
        LogTagged(TAG, "stored level " + std::to_string(level) + " is negative; playing level 0");
        level = 0;
        Prefs::SetInt(PREF_LEVEL, level);
    }
    currentLevel = level;
    ReadWriteJson readWriteJson;
    if (level >= static_cast<int>(levelsPrefabs.size())) {
        SpawnLoadRandomLevels(level, readWriteJson);
        return;
    }
    levelSave.reset();
    levelNumber = level;
    levelPrefab = level;
    readWriteJson.LoadFromDisk(levelSave, SAVE_LEVEL);

    Level* island = GetScene().Spawn(levelsPrefabs[static_cast<size_t>(level)]).GetComponent<Level>();
    if (!island) {
        LogTagged(TAG, "hand-made island " + std::to_string(level) + " has no Level");
        return;
    }
    if (levelSave && NeedLoadLevelFromSave())
        island->Load(*levelSave);
    SaveLevelOnceStarted();
}

void LevelManager::SaveLevelOnceStarted() {
    // At the first frame, after every second phase: the resources hold their stock by
    // then, and a fresh board has been saved, so a kill between the two writes leaves a
    // record of the level before, which resumes nothing.
    Invoke([this] { SaveLevel(); }, 0.0f);
}

void LevelManager::SpawnLoadRandomLevels(int, const ReadWriteJson& readWriteJson) {
    if (randomLevles.empty()) {
        LogTagged(TAG, "no random island to build");
        return;
    }
    // A random level resumes as a hand-made one does: a record naming this level rebuilds
    // its island from its own template, and the board comes back with it.
    levelSave.reset();
    readWriteJson.LoadFromDisk(levelSave, SAVE_RANDOM_LEVEL);
    const bool resume = NeedLoadLevelFromSave();
    if (resume && levelSave->levelPrefab < static_cast<int>(randomLevles.size()))
        randomLevleNum = levelSave->levelPrefab;
    else {
        if (resume)
            LogTagged(TAG, "saved random island names template " + std::to_string(levelSave->levelPrefab) +
                               ", which there is not; a new island is made");
        randomLevleNum = Random::Range(0, static_cast<int>(randomLevles.size()));
    }
    levelPrefab = randomLevleNum;
    SceneNode& node = GetScene().Spawn(randomLevles[static_cast<size_t>(randomLevleNum)]);
    LevelRandom* island = node.GetComponent<LevelRandom>();
    if (!island) {
        LogTagged(TAG, "random island " + std::to_string(randomLevleNum) + " has no LevelRandom");
        return;
    }
    if (!resume || randomLevleNum != levelSave->levelPrefab || !island->LoadLevel(*levelSave))
        island->InitLevel();
    // Written as a hand-made island is, so that a board bought before the first run
    // resumes with this island after a relaunch.
    SaveLevelOnceStarted();
}

bool LevelManager::NeedLoadLevelFromSave() const {
    return levelSave && levelSave->levelNumber == Prefs::GetInt(PREF_LEVEL);
}

void LevelManager::StoreLevelComplete() {
    if (completionStored)
        return;
    completionStored = true;
    int n = Prefs::GetInt(PREF_LEVEL);
    if (randomLevleNum != -1)
        Prefs::SetInt(PREF_PREVIOUS_LEVEL, randomLevleNum);
    Prefs::SetInt(PREF_LEVEL, n + 1);
    Prefs::Save();
}

void LevelManager::FinishLevel() {
    StoreLevelComplete();
    GetScene().ReloadActive();
}

void LevelManager::GoToNextLevel() {
    GetScene().ReloadActive();
}

void LevelManager::Restart() {
    GetScene().ReloadActive();
}

void LevelManager::SaveLevel() {
    // Once the level is stored as finished, "Level" names the next one: a record of this
    // island under that number would resume it there.
    if (completionStored)
        return;
    if (Level* island = Level::Instance())
        island->Save(Prefs::GetInt(PREF_LEVEL), levelPrefab, islandRotation);
}

void LevelManager::SaveLevelWithMoney() {
    SaveLevel();
    Prefs::Save();
}

Template LevelManager::EnemyPrefab() const {
    return Tools::RandomFromLis(enemyPrefab);
}

} // namespace dh
