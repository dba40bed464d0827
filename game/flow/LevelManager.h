#pragma once

#include "engine/scene/Template.h"
#include "game/core/SingletonMono.h"
#include "game/flow/LevelSave.h"

#include <optional>
#include <vector>

namespace dh {

class ReadWriteJson;

// Chooses the island at start-up (the hand-made islands in order, then random ones),
// tells the board whether it resumes, saves the island on request and moves on to the
// next level by bumping the stored level number and reloading the scene.
class LevelManager : public SingletonMono<LevelManager> {
public:
    std::vector<Template>
        levelsPrefabs;    // hand-made islands (Level templates) in playing order; index = level number
    int currentLevel = 0; // the stored "Level" read at start-up, >= 0
    std::vector<Template> enemyPrefab;  // enemy unit templates the island may spawn
    std::vector<Template> randomLevles; // random island templates (LevelRandom); at least one
    int randomLevleNum = -1;            // random template chosen at this start-up; -1 on a hand-made level
    int levelNumber = 0;                // level number of a hand-made level, set at start-up
    int levelPrefab = 0;                // island template in use: hand-made index or random template index
    float islandRotation = 0.0f;        // rotation written into hand-made islands' saves, degrees
    std::optional<LevelSave> levelSave; // the island record read at start-up, or none

    // Registration, then the level choice: spawns the island before this phase ends.
    void OnCreate() override;

    // True when the record read at start-up belongs to the level stored under "Level".
    bool NeedLoadLevelFromSave() const;
    // Stores the level as finished: the next level number (and the random template just
    // played), flushed with the balance. The island calls it when the level is paid for,
    // so that quitting on the level-complete window moves on rather than replays; only
    // the first call of a level counts.
    void StoreLevelComplete();
    // Stores the level as finished, unless that is done, and reloads: the next level.
    void FinishLevel();
    // Reload the scene, changing no stored value.
    void GoToNextLevel();
    void Restart();
    // The registered island saves itself for the stored level number.
    void SaveLevel();
    // SaveLevel, and the balance flushed with it: what was harvested and what it paid.
    void SaveLevelWithMoney();
    // A uniform pick among the enemy templates, fresh on every read; empty when there is none.
    Template EnemyPrefab() const;

private:
    // A random island: rebuilt from "randomLevel" when that names this level (the board
    // then resumes with it), else drawn afresh; saved once the scene has started either way.
    void SpawnLoadRandomLevels(int numLevel, const ReadWriteJson& readWriteJson);
    // The start-up save of the island, once the scene has started.
    void SaveLevelOnceStarted();

    bool completionStored = false; // this level's completion is stored
};

} // namespace dh
