#include "game/scene/GameScene.h"

#include "engine/physics/Camera.h"
#include "engine/scene/Scene.h"
#include "game/flow/LevelManager.h"
#include "game/scene/DataAssets.h"
#include "game/scene/IslandTemplates.h"
#include "game/scene/SceneConfig.h"

#include <string>

namespace dh {

namespace {

DataAssets& BuildDataAssets(Scene& scene) {
    DataAssets& assets = scene.CreateNode("DataAssets").AddComponent<DataAssets>();
    assets.mergeData = MergeData::Load("catalogue.json");
    assets.resurceData = ResurceData::Load("prices.json");
    // Registered before any first phase runs: every manager may look units up from then on.
    assets.mergeData->OnEnable();
    return assets;
}

void BuildCamera(Scene& scene, const SceneConfig& config) {
    SceneNode& node = scene.CreateNode("Main Camera");
    node.SetTag(Camera::MAIN_CAMERA_TAG);
    node.SetPosition(config.cameraPosition);
    node.SetEulerAngles(config.cameraEulerAngles);
    Camera& camera = node.AddComponent<Camera>();
    camera.fieldOfView = config.cameraFieldOfView;
    camera.isMain = true;
}

// Stand-ins the renderer will dress: the sun and the water the boat floats on.
void BuildSurroundings(Scene& scene) {
    scene.CreateNode("Directional Light").SetEulerAngles({50.0f, -30.0f, 0.0f});
    scene.CreateNode("Sea");
}

LevelManager& BuildLevelManager(Scene& scene, const SceneConfig& config) {
    LevelManager& manager = scene.CreateNode("LevelManager").AddComponent<LevelManager>();
    manager.levelsPrefabs = HandMadeIslandTemplates();
    manager.randomLevles = RandomIslandTemplates();
    manager.islandRotation = config.islandRotation;
    return manager;
}

} // namespace

void BuildGameScene(Scene& scene) {
    SceneConfig config = SceneConfig::Load("scene.json");
    BuildDataAssets(scene);
    BuildCamera(scene, config);
    BuildSurroundings(scene);
    SceneNode& boatPoint = scene.CreateNode("boatPoint");
    boatPoint.SetPosition(config.boatPointStart);
    BuildLevelManager(scene, config);
}

void RegisterGameScene(Scene& scene) {
    scene.RegisterBuilder(std::string(GAME_SCENE), BuildGameScene);
}

} // namespace dh
