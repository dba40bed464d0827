#include "game/scene/IslandTemplates.h"

#include "engine/scene/SceneNode.h"
#include "game/island/Level.h"
#include "game/island/LevelRandom.h"

#include <string>

namespace dh {

namespace {

// Islands lie beyond the boat, along +z; the boat and its pier keep the space
// around the origin clear.
constexpr Vec3 ISLAND_CENTRE{0.0f, 0.0f, 20.0f};

// The pier reaches the boat's side for each boat level (the deck widths grow).
const std::vector<Vec3> PIER_BY_BOAT = {
    {0.0f, 0.0f, 2.4f}, {0.0f, 0.0f, 3.2f}, {0.0f, 0.0f, 3.2f}, {0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 4.0f},
};

Template HandMadeIsland(int index) {
    return {"Level" + std::to_string(index), [](SceneNode& root) {
                root.CreateChild("Ground").SetLocalPosition(ISLAND_CENTRE);
                root.AddComponent<Level>();
            }};
}

Template IslandModel() {
    return {"IslandModel", [](SceneNode& root) { root.CreateChild("Ground"); }};
}

} // namespace

std::vector<Template> HandMadeIslandTemplates() {
    return {HandMadeIsland(0), HandMadeIsland(1)};
}

std::vector<Template> RandomIslandTemplates() {
    return {{"RandomLevel", [](SceneNode& root) {
                 SceneNode& point = root.CreateChild("islandPoint");
                 point.SetLocalPosition(ISLAND_CENTRE);
                 SceneNode& pier = root.CreateChild("pirce");
                 SceneNode& floor = root.CreateChild("mergeFlor");
                 LevelRandom& island = root.AddComponent<LevelRandom>();
                 island.islandPoint = Ref<SceneNode>(point);
                 island.islands = {IslandModel()};
                 island.pirce = Ref<SceneNode>(pier);
                 island.mergeFlor = Ref<SceneNode>(floor);
                 island.pircePosByBoatLevel = PIER_BY_BOAT;
             }}};
}

} // namespace dh
