#pragma once

#include "engine/scene/Ref.h"
#include "game/core/SingletonMono.h"
#include "game/flow/LevelSave.h"
#include "game/units/Unit.h"

#include <vector>

namespace dh {

// The island of the current level and the referee of a run. A random island derives
// from it and registers in the same slot.
class Level : public SingletonMono<Level> {
public:
    std::vector<Ref<Unit>> units; // the player's units of the current run, in board order

    // Begins a run: saves the island and the board first.
    void StartResourceExtraction();
    // The end-of-run check, run whenever a unit gets home or dies.
    void CheckAllUnitsHome();

    // Writes the island record "level" with the given identity.
    virtual void Save(int levelNumber, int levelPrefab, float islandRotation);
    // The restore hook of a resumed hand-made level. A hand-made island always starts
    // full, so it changes nothing; only the board resumes.
    void Load(const LevelSave& save);

protected:
    // The record of this island as it stands now.
    LevelSave MakeSave(int levelNumber, int levelPrefab, float islandRotation) const;
};

} // namespace dh
