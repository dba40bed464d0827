/*
 * Connects the game's managers to the functions that build looks. DressGameScene dresses the nodes
 * that already exist at once, then attaches looks to the templates held by the board, the unit
 * catalogue and the level manager, so the shapes are built when a copy is made. Those looks run
 * long after this code returns, and therefore capture names, levels and definitions by value. A
 * manager that is absent simply has its part skipped.
 */
#include "game/scene/looks/GameLooks.h"

#include "engine/scene/Scene.h"
#include "game/board/BoatTemplates.h"
#include "game/board/MergeData.h"
#include "game/board/MergeManager.h"
#include "game/flow/LevelManager.h"
#include "game/fx/ParticlesManager.h"
#include "game/island/LevelRandom.h"
#include "game/island/Resurce.h"
#include "game/scene/DataAssets.h"
#include "game/scene/SceneConfig.h"
#include "game/scene/looks/BoatLook.h"
#include "game/scene/looks/DecorationLook.h"
#include "game/scene/looks/EffectLook.h"
#include "game/scene/looks/IslandLook.h"
#include "game/scene/looks/LookParts.h"
#include "game/scene/looks/ScreenLook.h"
#include "game/scene/looks/SelectionLook.h"
#include "game/scene/looks/UnitLook.h"
#include "game/scene/looks/WorldLook.h"

#include <map>

namespace dh {

namespace {

void DressBoats(MergeManager& board, float deckHeight) {
    // The board keeps only what it prices boats by; the shapes come from the same asset.
    std::map<int, BoatDefinition> shapes;
    // If two definitions share a level, emplace keeps the first.
    for (BoatDefinition& boat : LoadBoats("boats.json"))
        shapes.emplace(boat.level, std::move(boat));
    for (BoatTemplate& boat : board.boatsPrefabs) {
        // A boat whose level has no definition gets no look. A match is copied into the look
        // because the map ends with this function.
        auto shape = shapes.find(boat.level);
        if (shape != shapes.end())
            AddLook(boat.tpl,
                    [def = shape->second, deckHeight](SceneNode& root) { DressBoat(root, def, deckHeight); });
    }
}

void DressUnits(MergeData& catalogue) {
    for (UnitTemplate& unit : catalogue.minersPrefabs)
        AddLook(unit.tpl, [figure = FigureOfKind(unit.id), level = unit.level](SceneNode& root) {
            DressUnit(root, figure, level);
        });
}

// Every ground and pier an island template makes, named as the island builders name them.
void DressIslandParts(SceneNode& root, const std::string& seed) {
    // Numbers the grounds in the order of the walk, so the first gets the seed "name/0" and the
    // next "name/1". Adding or reordering grounds changes their seeds and so their decoration.
    int grounds = 0;
    // A lambda cannot call itself by name, so it receives itself as an argument.
    auto walk = [&](auto& self, SceneNode& n) -> void {
        if (n.Name() == "Ground")
            DressIslandGround(n, seed + "/" + std::to_string(grounds++));
        else if (n.Name() == "Pier" || n.Name() == "pirce")
            DressPier(n);
        else if (n.GetComponent<Resurce>()) // placed on the island under its template's name
            DressResurce(n, n.Name());
        // Children are visited after the node is dressed, so parts just added to it are walked
        // too; their names match none of the cases.
        for (const auto& child : n.Children())
            self(self, *child);
    };
    walk(walk, root);
}

void DressIslands(LevelManager& levels, const std::vector<EnemyDefinition>& enemies) {
    // The template's name is the seed, so copies of one level ask for meshes under the same keys.
    for (Template& level : levels.levelsPrefabs)
        AddLook(level, [name = level.name](SceneNode& root) { DressIslandParts(root, name); });
    for (Template& level : levels.randomLevles)
        AddLook(level, [name = level.name](SceneNode& root) {
            // Dresses what the copy already holds; the templates inside LevelRandom are handled
            // below.
            DressIslandParts(root, name);
            // The random level holds its island models and the trees and rocks it scatters:
            // each copy is dressed as it is made.
            LevelRandom* random = root.GetComponent<LevelRandom>();
            if (!random)
                return;
            for (Template& island : random->islands)
                AddLook(island,
                        [seed = name + "/" + island.name](SceneNode& r) { DressIslandParts(r, seed); });
            for (std::vector<Template>* list : {&random->trees, &random->rocks})
                for (Template& resource : *list)
                    AddLook(resource, [kind = resource.name](SceneNode& r) { DressResurce(r, kind); });
        });
    // The island keeps only the enemies' templates; their looks come from the same asset.
    for (Template& tpl : levels.enemyPrefab) {
        // An enemy with no definition of its name keeps this default look; otherwise the first
        // match wins.
        EnemyLook look;
        for (const EnemyDefinition& enemy : enemies)
            if (enemy.name == tpl.name) {
                look = enemy.look;
                break;
            }
        AddLook(tpl, [name = tpl.name, look](SceneNode& root) { DressEnemy(root, name, look); });
    }
}

} // namespace

void DressGameScene(Scene& scene, const SceneConfig& config) {
    DressWorld(scene);
    DressDecorations(scene);
    DressScreen(scene);
    if (MergeManager* board = scene.FindComponent<MergeManager>(true)) {
        // The deck is placed by the same offset that the scene's configuration holds for height
        // above the cells.
        DressBoats(*board, config.highOffset.y);
        AddSelectionLook(scene);
    }
    DataAssets* assets = scene.FindComponent<DataAssets>(true);
    if (assets && assets->mergeData)
        DressUnits(*assets->mergeData);
    // Without the data assets the enemy list is empty, and every enemy gets the default look.
    if (LevelManager* levels = scene.FindComponent<LevelManager>(true))
        DressIslands(*levels, assets ? assets->unitKinds.enemies : std::vector<EnemyDefinition>{});
    if (ParticlesManager* particles = scene.FindComponent<ParticlesManager>(true))
        DressParticles(*particles);
}

} // namespace dh
