#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "game/core/SingletonMono.h"
#include "game/flow/LevelSave.h"
#include "game/island/IHandlesTool.h"
#include "game/island/Resurce.h"
#include "game/units/Unit.h"

#include <optional>
#include <string_view>
#include <vector>

namespace dh {

// The island of the current level and the referee of a run: it owns the island's
// resources, the player's units out on a run, the enemies on the island and their spawn
// points. A random island derives from it and registers in the same slot.
class Level : public SingletonMono<Level>, public IHandlesTool {
public:
    static constexpr int MIN_ENEMIES = 1;               // enemies met by one or two soldiers
    static constexpr int MAX_ENEMIES = 15;              // enemies met by sixteen soldiers or more
    static constexpr float SPAWN_SNAP_DISTANCE = 10.0f; // a spawn point needs the mesh this near, world units
    static constexpr float SPAWN_LIFT = 1.0f; // an enemy appears this far above the mesh, world units
    static constexpr int VIDEO_ENEMIES = 2;   // the staged pair of SpawnEnemyForVideo

    // Where the play of this level stands; the referee decides only during a run.
    enum class Phase { Merge, Run, Complete, Lost };

    // Registration; a hand-made island carries its model and bakes its navigation mesh
    // here, before its resources look for standing points at their second phase.
    void OnCreate() override;

    // The spawn points, for an authoring tool.
    const std::vector<Vec3>& HandlesPoints() const override { return spawnPoints; }
    void SetHandlesPoints(std::vector<Vec3> points) override { spawnPoints = std::move(points); }

    // Authoring: the island's resources in their fixed order.
    const std::vector<Ref<Resurce>>& Resurses() const { return resurses; }
    void SetResurses(std::vector<Ref<Resurce>> value) { resurses = std::move(value); }

    // Begins a run: saves the island and the board, takes the board's living units, tops
    // up the enemies and sends every unit off with GoToTarget.
    void StartResourceExtraction();
    // The resource the worker should walk to: among the living resources of its kinds,
    // the one with the fewest workers sent, then the nearest; none when there is none.
    // Changes nothing.
    Resurce* GetFreeResurse(const Unit* unit) const;
    // The unit the warrior should attack: an enemy searches the player's units, anyone
    // else the enemies; the highest side first, then the nearest, skipping units at home.
    Unit* GetNearestEnemy(const Unit* unit) const;
    // The end-of-run check, run whenever a unit gets home or dies: complete, back to the
    // board, or lost, once every unit of the run is home.
    void CheckAllUnitsHome();
    // Takes a dying unit out of its side's list (the last entry that is that unit) and
    // logs the position it was found at, or -1.
    void RemoveUnit(const Unit* unit);
    // Two enemies at the first two usable spawn points, whatever the board holds; fewer
    // (logged) when the island has fewer usable points.
    std::vector<Unit*> SpawnEnemyForVideo();

    // Writes the island record "level" with the given identity.
    virtual void Save(int levelNumber, int levelPrefab, float islandRotation);
    // Resumes a hand-made level's island: each resource takes the remaining stock of the
    // saved entry with its template's name at its place. A resource the record does not
    // name, or names with more than its stock, stays whole (logged).
    void Load(const LevelSave& save);

    Phase CurrentPhase() const { return phase; }

protected:
    // The record of this island as it stands now; once the level is lost, the island whole.
    LevelSave MakeSave(int levelNumber, int levelPrefab, float islandRotation) const;

    // Every resource of the island, in a fixed order; a harvested one stays with isDead set.
    std::vector<Ref<Resurce>> resurses;

public:
    std::vector<Ref<Unit>> units;        // the player's units of the current run, in board order
    std::vector<Ref<Unit>> enemyOnLevel; // the enemies alive on the island; they stay from run to run
    std::vector<Vec3> spawnPoints;       // enemy spawn points, world space, used in list order

private:
    friend struct LevelInternals;

    // Tops the enemies up to one fewer than the run's soldiers (1 to 15; none without a
    // soldier), new enemies taking the usable spawn points by their place in the list.
    void SpawnEnemy();
    // Every unit of the run home and every resource harvested.
    bool FinishLevel() const;
    // Between runs no worker counts as sent anywhere.
    void ResetResurces();
    // The spawn points with the mesh within reach, snapped and lifted, in list order.
    std::vector<Vec3> UsableSpawnPoints() const;
    // One enemy from a fresh random template, appended to enemyOnLevel; none (logged)
    // when there is no enemy template.
    Unit* SpawnEnemyAt(Vec3 position);

    Phase phase = Phase::Merge;
};

} // namespace dh
