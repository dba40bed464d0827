#pragma once

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/Template.h"
#include "game/island/Level.h"
#include "game/island/LevelIsland.h"

#include <vector>

namespace dh {

// An island generated when it is created: one of several models, turned one of two ways
// with a little jitter, the pier placed for the player's current boat, the navigation mesh
// built, trees and rocks scattered with Poisson-disk spacing and enemy spawn points drawn
// the same way. From then on it referees runs as any island does; it saves under a name of
// its own, and a relaunch or restart of its level rebuilds it from that save.
class LevelRandom : public Level {
public:
    // Nothing is placed in this box (world x and z, strict bounds, not turned with the
    // island): the boat, its deck floor and the pier's landing stay clear.
    static constexpr float KEEP_CLEAR_MIN_X = -4.0f;
    static constexpr float KEEP_CLEAR_MAX_X = 4.0f;
    static constexpr float KEEP_CLEAR_MIN_Z = -5.0f;
    static constexpr float KEEP_CLEAR_MAX_Z = 10.0f;
    static constexpr float ROTATION_JITTER = 10.0f; // degrees either way of the two facings
    static constexpr float POINT_SNAP_DISTANCE =
        2.0f; // a sampled point needs the mesh this near, world units
    static constexpr int SAMPLES_BEFORE_REJECTION = 30;

    // Whether a world point lies strictly inside the keep-clear box.
    static bool InKeepClearBox(Vec3 point);

    std::vector<Template> trees;           // tree templates (Resurce) to pick from
    std::vector<Template> rocks;           // rock templates (Resurce) to pick from
    int countTrees = 4;                    // trees to place, >= 0
    int countRocks = 4;                    // rocks to place, >= 0
    float radiusForResources = 2.0f;       // Poisson-disk radius of resource positions, world units, > 0
    Vec2 sizeLevel{15.0f, 25.0f};          // sampled rectangle: world x by world z, world units; not authored
    Ref<SceneNode> islandPoint;            // the island's anchor; the level node when none
    std::vector<Template> islands;         // the island models (LevelIsland)
    Ref<SceneNode> pirce;                  // the pier, authored directly under the level node
    Ref<SceneNode> mergeFlor;              // the floor under the merge board
    std::vector<Vec3> pircePosByBoatLevel; // pier position per boat level, relative to the level node
    float radiusForEnemy = 3.0f;           // Poisson-disk radius of enemy spawn points, world units, > 0
    Ref<LevelIsland> levelIsland;          // the island model made for this level
    float rotationIsland = 0.0f;           // the island's turn about the vertical axis, degrees
    int levelpref = 0;                     // index in `islands` of the chosen model

    // Builds a new island; called once, right after the level is created.
    void InitLevel();
    // Rebuilds the island a save describes: its model, rotation and resources with their
    // remaining stock. False, building nothing, when the model or the rotation do not fit
    // this template; resources that do not fit (a name no template has, a count beyond the
    // stock, a place off the island) give a freshly scattered island on the saved model.
    // Every refusal is logged.
    bool LoadLevel(const LevelSave& save);
    // Moves the pier to its place for the stored boat level (after a boat purchase).
    void SetPircePosition();
    // Writes "randomLevel", carrying the island's own rotation instead of the argument and
    // the model index after the record's own keys.
    void Save(int levelNumber, int levelPrefab, float islandRotation) override;

private:
    // The chosen model under the level node at the anchor, turned, with the pier and the
    // merge floor under it, and its navigation mesh built.
    void BuildIsland();
    // Trees then rocks at sampled places, then the spawn points.
    void Spawn();
    // Resources restored from the save; false (logged) on the first that does not fit.
    bool SpawnFromSave(const LevelSave& save);
    // Sampled points of the rectangle round the anchor, snapped to the mesh, outside the
    // keep-clear box, in the sampler's order.
    std::vector<Vec3> GetAvaiblePointsOnNavMesh(float radius) const;
    // The pier's place for the stored boat level, or none (logged) beyond the list.
    const Vec3* PierPositionForBoat() const;
    Vec3 Anchor() const;
    const Template* FindResourceTemplate(const std::string& name) const;
    void DestroyResources();
};

} // namespace dh
