#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/Template.h"
#include "game/island/Level.h"

#include <vector>

namespace dh {

// An island generated when it is created: one of several models, turned one of two
// ways with a little jitter, with the pier placed for the player's current boat.
class LevelRandom : public Level {
public:
    Ref<SceneNode> islandPoint;            // the island's anchor; the level node when none
    std::vector<Template> islands;         // the island models
    Ref<SceneNode> pirce;                  // the pier, authored directly under the level node
    Ref<SceneNode> mergeFlor;              // the floor under the merge board
    std::vector<Vec3> pircePosByBoatLevel; // pier position per boat level, relative to the level node
    Ref<SceneNode> levelIsland;            // the island model made for this level
    float rotationIsland = 0.0f;           // the island's turn about the vertical axis, degrees
    int levelpref = 0;                     // index in `islands` of the chosen model

    // Builds the island; called once, right after the level is created.
    void InitLevel();
    // Moves the pier to its place for the stored boat level (after a boat purchase).
    void SetPircePosition();
    // Writes "randomLevel", carrying the island's own rotation instead of the argument.
    void Save(int levelNumber, int levelPrefab, float islandRotation) override;

private:
    // The pier's place for the stored boat level, or none (logged) beyond the list.
    const Vec3* PierPositionForBoat() const;
};

} // namespace dh
