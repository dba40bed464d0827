#pragma once

#include "engine/nav/NavSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/random/Random.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/board/BoatTemplates.h"
#include "game/board/MergeData.h"
#include "game/board/MoneyManager.h"
#include "game/board/ResurceData.h"
#include "game/fx/MyTween.h"
#include "game/fx/ParticlesManager.h"
#include "game/island/Level.h"
#include "game/island/Resurce.h"
#include "game/scene/UnitKinds.h"
#include "game/scene/UnitTemplates.h"
#include "game/ui/InfoPanels.h"
#include "game/ui/UnitPanel.h"
#include "game/units/Unit.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dh::test {

// A small island for runs of real unit templates: one walkable ground from the deck of the
// first boat (with its unload volume along the edge at z = 1.9) out to z = 24, the island's
// referee, money with the shipped prices, the curve flight driver, particles with a shot
// effect, and unit labels. Tests place trees and units, then start the run themselves as
// the referee would: Init on the player's units, then on the enemies.
class UnitRunFixture : public ::testing::Test {
protected:
    static constexpr float STEP = FixedStepRunner::DEFAULT_STEP;

    void SetUp() override {
        DataFolder::SetRoot(folder.Path());
        Prefs::Open(folder / "prefs.json");
        Random::Seed(7);
        catalogue = MergeData::Load("catalogue.json");
        AddUnitTemplates(*catalogue, UnitKinds::Load("units.json"));
        catalogue->OnEnable();
        prices = ResurceData::Load("prices.json");
        scene = std::make_unique<Scene>();
        {
            Scene::ConstructionScope scope(*scene);
            SceneNode& ground = scene->CreateNode("Ground");
            ground.AddComponent<NavSurface>().AddRectangle(24.0f, 30.0f, {0.0f, 0.0f, 9.0f});
            scene->System<Navigation>().Bake(ground);

            boat = &scene->Spawn(MakeBoatTemplate(LoadBoats("boats.json").at(0)).tpl, {}, Quat::Identity());
            level = &scene->CreateNode("Level").AddComponent<Level>();
            money = &scene->CreateNode("MoneyManager").AddComponent<MoneyManager>();
            money->resurceData = &prices;
            scene->CreateNode("MyTween").AddComponent<MyTween>();
            ParticlesManager& particles =
                scene->CreateNode("ParticlesManager").AddComponent<ParticlesManager>();
            particles.shot = {"Shot", [](SceneNode&) {}};
            InfoPanels& panels = scene->CreateNode("InfoPanels").AddComponent<InfoPanels>();
            panels.prefabUnit = {"UnitPanel", [](SceneNode& root) {
                                     UnitPanel& panel = root.AddComponent<UnitPanel>();
                                     panel.text = root.AddComponent<Text>();
                                 }};
        }
        Frames(1);
    }
    void TearDown() override {
        scene.reset();
        MergeData::instance = nullptr;
    }

    void Frames(int n) { FixedStepRunner(*scene, STEP).RunFrames(n); }
    void Seconds(float s) { FixedStepRunner(*scene, STEP).RunSeconds(s); }
    bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
        return FixedStepRunner(*scene, STEP).RunUntil(done, static_cast<int>(maxSeconds / STEP) + 1);
    }

    // A resource of `stock` units with one breakable piece per unit and a trigger volume,
    // ready (standing points found) after the next frame.
    Resurce& Tree(Vec3 at, int stock, const std::string& kind = "wood") {
        SceneNode& node = scene->CreateNode("Tree");
        node.SetPosition(at);
        Resurce& tree = node.AddComponent<Resurce>();
        tree.SetID(kind);
        tree.countResuceTotal = stock;
        SceneNode& model = node.CreateChild("Model");
        tree.modelResurce = model;
        for (int i = 0; i < stock; ++i)
            tree.partsOfRes.emplace_back(model.CreateChild("Part" + std::to_string(i)));
        tree.resBackpackPrefab = {"Log", [](SceneNode&) {}};
        BoxCollider& volume = node.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {1.6f, 3.0f, 1.6f};
        volume.center = {0.0f, 1.5f, 0.0f};
        trees.emplace_back(tree);
        level->SetResurses(trees);
        return tree;
    }

    // A player's unit from the catalogue's template, parameters set as the board sets them;
    // its start-up runs in the next frame.
    Unit& Player(const std::string& id, int unitLevel, Vec3 at) {
        const Template* tpl = catalogue->GetMinerPrefab(id, unitLevel);
        EXPECT_NE(tpl, nullptr) << id << " level " << unitLevel;
        Unit& unit = *scene->SpawnAs<Unit>(*tpl, at, Quat::Euler(0.0f, 180.0f, 0.0f));
        unit.level = unitLevel;
        unit.unitParamsData = catalogue->GetUnitParamsData(id, unitLevel);
        return unit;
    }
    Unit& Enemy(Vec3 at, int damage, int health, float speed = 2.5f) {
        auto params = std::make_shared<UnitParamsData>();
        params->maxHealth = health;
        params->velocityRun = speed;
        return *scene->SpawnAs<Unit>(EnemyUnitTemplate("Pirate", "pirate", damage, params), at,
                                     Quat::Identity());
    }

    // The run begins as the referee begins it.
    void StartRun(const std::vector<Unit*>& players, const std::vector<Unit*>& enemies = {}) {
        level->units.clear();
        level->enemyOnLevel.clear();
        for (Unit* u : players)
            level->units.emplace_back(u);
        for (Unit* e : enemies)
            level->enemyOnLevel.emplace_back(e);
        for (Unit* u : players)
            u->Init();
        for (Unit* e : enemies)
            e->Init();
    }

    template <class State> static bool In(const Unit& unit) {
        return dynamic_cast<State*>(unit.CurrentState()) != nullptr;
    }
    static std::string Label(const Unit& unit) {
        return unit.infoPanel && unit.infoPanel->text ? unit.infoPanel->text->GetText() : "<no label>";
    }
    // A cell of the first boat, where a player's unit stands between runs.
    Vec3 Cell(int index) const {
        return boat->FindDescendant("GridItem" + std::to_string(index))->Position();
    }

    TempDir folder;
    std::unique_ptr<MergeData> catalogue;
    ResurceData prices;
    std::unique_ptr<Scene> scene;
    SceneNode* boat = nullptr;
    Level* level = nullptr;
    MoneyManager* money = nullptr;
    std::vector<Ref<Resurce>> trees;
};

} // namespace dh::test
