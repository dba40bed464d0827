#include "game/scene/GameScene.h"

#include "engine/physics/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/BoardLayers.h"
#include "game/board/BoatTemplates.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/flow/LevelManager.h"
#include "game/fx/ParticlesManager.h"
#include "game/scene/DataAssets.h"
#include "game/scene/IslandTemplates.h"
#include "game/scene/SceneConfig.h"
#include "game/scene/UnitTemplates.h"
#include "game/scene/looks/GameLooks.h"
#include "game/services/MainAnalitics.h"
#include "game/ui/BuyButtonsPanel.h"
#include "game/ui/MainUI.h"
#include "game/ui/TutorialManager.h"

#include <string>

namespace dh {

namespace {

DataAssets& BuildDataAssets(Scene& scene) {
    DataAssets& assets = scene.CreateNode("DataAssets").AddComponent<DataAssets>();
    assets.mergeData = MergeData::Load("catalogue.json");
    AddUnitTemplates(*assets.mergeData);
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

// The widgets the managers drive; the board window opens when the boat has arrived.
struct Screen {
    Ref<Text> moneyText;
    Ref<SceneNode> mergeWindow;
    Ref<BuyButtonsPanel> buyButtonsPanel;
};

Screen BuildScreen(Scene& scene) {
    Screen screen;
    SceneNode& canvas = scene.CreateNode("Canvas");
    canvas.AddComponent<Canvas>();

    SceneNode& money = canvas.CreateChild("MoneyText");
    RectTransform& moneyRect = money.AddComponent<RectTransform>();
    moneyRect.SetAnchor({0.5f, 1.0f});
    moneyRect.SetPivot({0.5f, 1.0f});
    moneyRect.SetSizeDelta({480.0f, 110.0f});
    moneyRect.SetAnchoredPosition({0.0f, -60.0f});
    Text& moneyText = money.AddComponent<Text>();
    moneyText.SetFontSize(72.0f);
    screen.moneyText = Ref<Text>(moneyText);

    SceneNode& window = canvas.CreateChild("MergeWindow");
    window.SetActive(false);
    screen.mergeWindow = Ref<SceneNode>(window);
    SceneNode& panel = window.CreateChild("BuyButtonsPanel");
    RectTransform& panelRect = panel.AddComponent<RectTransform>();
    panelRect.SetAnchorMin({0.0f, 0.0f});
    panelRect.SetAnchorMax({1.0f, 0.0f});
    panelRect.SetPivot({0.5f, 0.0f});
    panelRect.SetSizeDelta({0.0f, 260.0f});
    screen.buyButtonsPanel = Ref<BuyButtonsPanel>(panel.AddComponent<BuyButtonsPanel>());
    return screen;
}

void BuildLevelManager(Scene& scene, const SceneConfig& config) {
    LevelManager& manager = scene.CreateNode("LevelManager").AddComponent<LevelManager>();
    manager.levelsPrefabs = HandMadeIslandTemplates();
    manager.randomLevles = RandomIslandTemplates();
    manager.islandRotation = config.islandRotation;
}

void BuildMergeManager(Scene& scene, const SceneConfig& config, MergeData& mergeData, SceneNode& boatPoint) {
    MergeManager& board = scene.CreateNode("MergeManager").AddComponent<MergeManager>();
    board.mergeData = &mergeData;
    board.unitLayer = UNIT_MASK;
    board.unitAndGridLayer = UNIT_AND_GRID_MASK;
    board.highOffset = config.highOffset;
    for (const BoatDefinition& boat : LoadBoats("boats.json"))
        board.boatsPrefabs.push_back(MakeBoatTemplate(boat));
    board.boatPoint = Ref<SceneNode>(boatPoint);
}

void BuildManagers(Scene& scene, const SceneConfig& config, DataAssets& assets, SceneNode& boatPoint) {
    Screen screen = BuildScreen(scene);
    BuildLevelManager(scene, config);
    BuildMergeManager(scene, config, *assets.mergeData, boatPoint);

    MoneyManager& money = scene.CreateNode("MoneyManager").AddComponent<MoneyManager>();
    money.resurceData = &assets.resurceData;
    money.moneyText = screen.moneyText;

    MainUI& ui = scene.CreateNode("MainUI").AddComponent<MainUI>();
    ui.mergeWindow = screen.mergeWindow;
    ui.buyButtonsPanel = screen.buyButtonsPanel;

    scene.CreateNode("ParticlesManager").AddComponent<ParticlesManager>();
    scene.CreateNode("TutorialManager").AddComponent<TutorialManager>();
    scene.CreateNode("MainAnalitics").AddComponent<MainAnalitics>();
}

} // namespace

void BuildGameScene(Scene& scene) {
    SceneConfig config = SceneConfig::Load("scene.json");
    DataAssets& assets = BuildDataAssets(scene);
    BuildCamera(scene, config);
    BuildSurroundings(scene);
    SceneNode& boatPoint = scene.CreateNode("boatPoint");
    boatPoint.SetPosition(config.boatPointStart);
    BuildManagers(scene, config, assets, boatPoint);
    DressGameScene(scene, config);
}

void RegisterGameScene(Scene& scene) {
    scene.RegisterBuilder(std::string(GAME_SCENE), BuildGameScene);
}

} // namespace dh
