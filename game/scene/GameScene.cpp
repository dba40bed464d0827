/*
 * Assembles the playable scene from packaged JSON files, in an order that later steps depend on.
 * The data assets come first, because the screen, the level manager and the merge manager are
 * built from them. The camera and the boat anchor follow, since the managers' step looks the one
 * up by name and keeps references to the other. BuildManagers then creates the widgets and passes
 * them to the components that use them, and the looks are applied last, over the finished nodes.
 */
#include "game/scene/GameScene.h"

#include "engine/physics/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "game/board/BoardLayers.h"
#include "game/board/BoatTemplates.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SaveKeys.h"
#include "game/fx/HapticsManager.h"
#include "game/fx/MyTween.h"
#include "game/scene/DataAssets.h"
#include "game/scene/Decorations.h"
#include "game/scene/PackagedIslands.h"
#include "game/scene/ParticleTemplates.h"
#include "game/scene/PauseBuilder.h"
#include "game/scene/SceneConfig.h"
#include "game/scene/ScreenBuilder.h"
#include "game/scene/ScreenConfig.h"
#include "game/scene/SoundBuilder.h"
#include "game/scene/TutorialBuilder.h"
#include "game/scene/UnitTemplates.h"
#include "game/scene/looks/GameLooks.h"
#include "game/services/MainAnalitics.h"
#include "game/ui/DeckFraming.h"
#include "game/ui/TutorialManager.h"

#include <algorithm>
#include <string>

namespace dh {

namespace {

DataAssets& BuildDataAssets(Scene& scene) {
    DataAssets& assets = scene.CreateNode("DataAssets").AddComponent<DataAssets>();
    assets.mergeData = MergeData::Load("catalogue.json");
    assets.unitKinds = UnitKinds::Load("units.json");
    // Needs both files loaded, and comes before the registration below so that the catalogue is
    // complete when others can reach it.
    AddUnitTemplates(*assets.mergeData, assets.unitKinds);
    assets.resurceData = ResurceData::Load("prices.json");
    // Registered before any first phase runs: every manager may look units up from then on.
    assets.mergeData->OnEnable();
    return assets;
}

void BuildCamera(Scene& scene, const SceneConfig& config) {
    // FrameDeck finds the camera by this exact name; a rename here alone would leave the deck
    // unframed without any message.
    SceneNode& node = scene.CreateNode("Main Camera");
    node.SetTag(Camera::MAIN_CAMERA_TAG);
    node.SetPosition(config.cameraPosition);
    node.SetEulerAngles(config.cameraEulerAngles);
    Camera& camera = node.AddComponent<Camera>();
    camera.fieldOfView = config.cameraFieldOfView;
    camera.isMain = true;
}

// Stand-ins the renderer will dress: the sun, the water the boat floats on and what
// moves about the bay.
void BuildSurroundings(Scene& scene) {
    scene.CreateNode("Directional Light").SetEulerAngles({50.0f, -30.0f, 0.0f});
    scene.CreateNode("Sea");
    BuildDecorations(scene);
}

void BuildLevelManager(Scene& scene, const SceneConfig& config, const DataAssets& assets) {
    LevelManager& manager = scene.CreateNode("LevelManager").AddComponent<LevelManager>();
    // A negative saved level counts as 0, so -3 asks for the same enemies as 0. The level is read
    // at the moment the scene is built.
    manager.enemyPrefab = EnemyTemplates(assets.unitKinds.enemies, std::max(Prefs::GetInt(PREF_LEVEL), 0));
    const IslandTemplates& islands = PackagedIslands();
    // The packaged islands are held by const reference, so the manager gets its own copies of both
    // lists.
    manager.levelsPrefabs = islands.handMade;
    manager.randomLevles = islands.random;
    manager.islandRotation = config.islandRotation;
}

void BuildMergeManager(Scene& scene, const SceneConfig& config, MergeData& mergeData, SceneNode& boatPoint,
                       const ScreenWidgets& screen) {
    SceneNode& node = scene.CreateNode("MergeManager");
    NewBoatSail& sail = node.AddComponent<NewBoatSail>();
    sail.anchor = Ref<SceneNode>(boatPoint);
    sail.cover = screen.sailCover;
    sail.outX = MergeManager::SLIDE_OUT_X;
    // The slide ends at the x where the anchor starts, so the boat comes to rest at its configured
    // place.
    sail.inX = config.boatPointStart.x;
    MergeManager& board = node.AddComponent<MergeManager>();
    board.newBoatSail = Ref<NewBoatSail>(sail);
    // A plain pointer: the catalogue stays owned by the DataAssets component of the same scene.
    board.mergeData = &mergeData;
    board.unitLayer = UNIT_MASK;
    board.unitAndGridLayer = UNIT_AND_GRID_MASK;
    board.highOffset = config.highOffset;
    // The list keeps the order LoadBoats returns, so reordering the boats changes which index each
    // one has.
    for (const BoatDefinition& boat : LoadBoats("boats.json"))
        board.boatsPrefabs.push_back(MakeBoatTemplate(boat));
    board.boatPoint = Ref<SceneNode>(boatPoint);
}

// The camera keeps the deck clear of the screen's widgets.
void FrameDeck(Scene& scene, const SceneConfig& config, const ScreenWidgets& screen) {
    SceneNode* camera = scene.FindNode("Main Camera");
    if (!camera)
        return;
    DeckFraming& framing = camera->AddComponent<DeckFraming>();
    framing.topWidgets = screen.topWidgets;
    framing.bottomWidgets = screen.bottomWidgets;
    framing.column = screen.column;
    // Only the height and depth follow the configured start; x is fixed at 0, whatever the
    // anchor's own x is.
    framing.restPosition = {0.0f, config.boatPointStart.y, config.boatPointStart.z};
}

void BuildManagers(Scene& scene, const SceneConfig& config, DataAssets& assets, SceneNode& boatPoint,
                   bool withTutorial) {
    ScreenWidgets screen = BuildScreen(scene, ScreenConfig::Load("screen.json"), *assets.mergeData);
    // Must precede FrameDeck, which copies the widget list; a panel added later would not be kept
    // clear of the deck.
    screen.topWidgets.push_back(BuildPausePanel(scene));
    FrameDeck(scene, config, screen);
    BuildLevelManager(scene, config, assets);
    BuildMergeManager(scene, config, *assets.mergeData, boatPoint, screen);

    MoneyManager& money = scene.CreateNode("MoneyManager").AddComponent<MoneyManager>();
    // Points into the DataAssets component, so the prices must not be moved or replaced while the
    // manager lives.
    money.resurceData = &assets.resurceData;
    money.moneyText = screen.moneyText;

    BuildParticles(scene);
    BuildSounds(scene);
    scene.CreateNode("HapticsManager").AddComponent<HapticsManager>();
    scene.CreateNode("MyTween").AddComponent<MyTween>();
    // Capture mode stops at the first test, and the tutorial's progress is then not even asked
    // for.
    if (withTutorial && TutorialManager::HasStepLeftOnFirstLevel())
        BuildTutorial(scene);
    scene.CreateNode("MainAnalitics").AddComponent<MainAnalitics>();
}

} // namespace

void BuildGameScene(Scene& scene, bool withTutorial) {
    SceneConfig config = SceneConfig::Load("scene.json");
    DataAssets& assets = BuildDataAssets(scene);
    BuildCamera(scene, config);
    BuildSurroundings(scene);
    SceneNode& boatPoint = scene.CreateNode("boatPoint");
    boatPoint.SetPosition(config.boatPointStart);
    BuildManagers(scene, config, assets, boatPoint, withTutorial);
    // Kept last because the dressing works on nodes the steps above have created.
    DressGameScene(scene, config);
}

void RegisterGameScene(Scene& scene) {
    // The builder leaves withTutorial at its default, true, so a scene loaded this way may include
    // the tutorial.
    scene.RegisterBuilder(std::string(GAME_SCENE), [](Scene& s) { BuildGameScene(s); });
}

} // namespace dh
