#pragma once

#include "engine/fx/ParticleSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/math/Plane.h"
#include "engine/physics/Camera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/random/Random.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/board/BoardLayers.h"
#include "game/board/BoatTemplates.h"
#include "game/board/MergeData.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/board/ResurceData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/UnitsSave.h"
#include "game/fx/ParticlesManager.h"
#include "game/island/Level.h"
#include "game/services/MainAnalitics.h"
#include "game/ui/BuyButtonsPanel.h"
#include "game/ui/MainUI.h"
#include "game/ui/TutorialManager.h"
#include "game/units/Unit.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dh::test {

struct BoardLaunchOptions {
    bool tutorial = false; // the scene holds a tutorial manager
};

// The board's part of the scene over a fresh data folder and preference file, with the
// shipped catalogue, prices and boats, a seeded generator and a fixed step: a camera
// looking down at the deck, the boat anchor sliding in from x = 30, the board, money,
// level manager with three plain hand-made islands, particles with the two merge-hint
// variants, the screen with its board window, analytics and, on request, the tutorial.
// The pointer is driven through the engine's pointer device at the screen points of
// units and cells, as a finger would.
class BoardFixture : public ::testing::Test {
protected:
    static constexpr float ANCHOR_START_X = 30.0f;
    static constexpr int HAND_MADE_ISLANDS = 3;

    void SetUp() override {
        DataFolder::SetRoot(folder / "data");
        Prefs::Open(folder / "prefs.json");
        Random::Seed(1234);
        catalogue = MergeData::Load("catalogue.json");
        catalogue->OnEnable();
        for (const Upgrades& ladder : catalogue->miners)
            for (size_t level = 0; level < ladder.minersLevelParams.size(); ++level)
                catalogue->minersPrefabs.push_back(UnitTemplateOf(ladder.id, static_cast<int>(level)));
        prices = ResurceData::Load("prices.json");
        for (const BoatDefinition& boat : LoadBoats("boats.json"))
            boats.push_back(MakeBoatTemplate(boat));
    }

    // A launch of the app: a new scene built and started up from what is stored.
    void Launch(BoardLaunchOptions options = {}) {
        launchOptions = options;
        scene.emplace();
        runner.emplace(*scene);
        scene->RegisterBuilder("Game", [this](Scene& s) { Build(s); });
        scene->Load("Game");
    }
    // The app closed (the store flushed) and launched again.
    void Relaunch() {
        Prefs::Save();
        Prefs::Open(folder / "prefs.json");
        Launch(launchOptions);
    }
    // Launches and waits for the boat to arrive, which opens the merge phase.
    void LaunchIntoMergePhase(BoardLaunchOptions options = {}) {
        Launch(options);
        Seconds(MergeManager::SLIDE_SECONDS + 0.1f);
    }

    void Frames(int n) { runner->RunFrames(n); }
    void Seconds(float s) { runner->RunSeconds(s); }

    static MergeManager& Board() { return *MergeManager::Instance(); }
    static MoneyManager& Money() { return *MoneyManager::Instance(); }
    static Boat& CurrentBoat() { return *Board().CurrentBoat(); }
    static GridItem& Cell(int index) { return *CurrentBoat().GridItems().at(static_cast<size_t>(index)); }
    static Unit* UnitAt(int index) { return Cell(index).unit.Get(); }
    // A unit of the kind and level on the cell, as a restore places it.
    static Unit& Place(const std::string& id, int level, int index) {
        Board().InstUnit(id, level, index);
        return *UnitAt(index);
    }
    // Kind and level per occupied cell, "index:kind/level" in board order.
    static std::vector<std::string> Occupied() {
        std::vector<std::string> cells;
        for (const auto& [index, unit] : Board().GetUnitsOnGrid())
            cells.push_back(std::to_string(index) + ":" + unit->id + "/" + std::to_string(unit->level));
        return cells;
    }
    static std::optional<UnitsSave> SavedBoard() {
        std::optional<UnitsSave> save;
        ReadWriteJson().LoadFromDisk(save, SAVE_UNITS);
        return save;
    }
    // The preference value as the disk has it, after the last flush.
    int FlushedPref(std::string_view key) const {
        std::string text = folder.Get("prefs.json");
        std::optional<Json> json = ParseJson(text, "prefs.json");
        return json && json->contains(key) ? (*json)[std::string(key)].get<int>() : 0;
    }
    // A record written by the game's own save as if a level had been played before.
    static void StoreBoard(const std::vector<MergePanelUnit>& units) {
        UnitsSave save;
        save.mergePanelUnits = units;
        ReadWriteJson().WriteToDisk(save, SAVE_UNITS);
    }
    // The "level" file and key of a level that is resumed at the next launch.
    static void StoreResumableLevel(int level) {
        Prefs::SetInt(PREF_LEVEL, level);
        LevelSave save;
        save.levelNumber = level;
        ReadWriteJson().WriteToDisk(save, SAVE_LEVEL);
    }

    // Pointer.
    static Vec2 ScreenOf(Vec3 world) {
        Vec3 p = Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    Pointer& GetPointer() { return scene->System<InputSystem>().GetPointer(); }
    // Press on `unit`, slide so that it comes to stand over `target` (a point at the
    // height of units on cells), and release there.
    void Drag(const Unit& unit, Vec3 target) {
        Vec3 from = unit.Node().Position();
        Press(ScreenOf(from));
        MoveTo(from, target);
        GetPointer().Release(GetPointer().Position());
        Frames(1);
    }
    void Press(Vec2 at) {
        GetPointer().Press(at);
        Frames(1);
    }
    // While holding a unit picked at `from`, moves the finger so that the unit stands
    // over `target`. The unit keeps its offset from the finger on the drag plane, so the
    // finger goes to the drag-plane point above `target` shifted by that offset.
    void MoveTo(Vec3 from, Vec3 target) {
        Plane dragPlane(Vec3::Up(), Vec3(0.0f, MergeManager::DRAG_PLANE_HEIGHT, 0.0f));
        Ray pick = Camera::Main()->ScreenPointToRay(ScreenOf(from));
        Vec3 offset = pick.GetPoint(*dragPlane.Raycast(pick)) - from;
        GetPointer().Move(ScreenOf(target + offset));
        Frames(1);
    }
    // Where a unit on the cell stands.
    static Vec3 OnCell(int index) { return Cell(index).Node().Position() + Board().highOffset; }
    // After a drop, long enough for the 0.2 s glide and the save 0.1 s after a merge.
    void Settle() { Seconds(0.3f); }

    ParticlesManager& Particles() { return *ParticlesManager::Instance(); }
    // Where the one-shot effects of that name stand now.
    std::vector<Vec3> Effects(std::string_view name) const {
        std::vector<Vec3> at;
        for (const auto& root : scene->Roots())
            if (root->Name() == std::string(name) + "(Clone)")
                at.push_back(root->Position());
        return at;
    }
    bool PlusShown() { return Particles().magnetPlus->IsPlaying(); }
    bool MinusShown() { return Particles().magnetMinus->IsPlaying(); }

    TempDir folder;
    std::unique_ptr<MergeData> catalogue;
    ResurceData prices;
    std::vector<BoatTemplate> boats;
    std::optional<Scene> scene;
    std::optional<FixedStepRunner> runner;
    BoardLaunchOptions launchOptions;
    Ref<Text> moneyLabel;
    Ref<SceneNode> mergeWindow;

private:
    static UnitTemplate UnitTemplateOf(const std::string& id, int level) {
        UnitTemplate unit;
        unit.id = id;
        unit.level = level;
        unit.tpl.name = "Unit" + id + "_" + std::to_string(level);
        unit.tpl.build = [id, level](SceneNode& root) {
            Unit& component = root.AddComponent<Unit>();
            component.id = id;
            component.level = level;
            SceneNode& body = root.CreateChild("Body");
            body.SetLayer(UNIT_LAYER);
            CapsuleCollider& capsule = body.AddComponent<CapsuleCollider>();
            capsule.radius = 0.4f;
            capsule.height = 1.2f;
        };
        return unit;
    }

    static ParticleSystem& MagnetSystem(SceneNode& parent, std::string name) {
        ParticleSystem& system = parent.CreateChild(std::move(name)).AddComponent<ParticleSystem>();
        system.playOnEnable = false;
        return system;
    }

    void Build(Scene& s) {
        SceneNode& cameraNode = s.CreateNode("Main Camera");
        cameraNode.SetPosition(Vec3(-0.8f, 14.0f, -8.0f));
        cameraNode.LookAt(Vec3(-0.8f, 0.0f, 1.0f));
        cameraNode.AddComponent<Camera>().isMain = true;

        SceneNode& anchor = s.CreateNode("BoatPoint");
        anchor.SetPosition(Vec3(ANCHOR_START_X, 0.0f, 0.0f));

        LevelManager& levels = s.CreateNode("LevelManager").AddComponent<LevelManager>();
        for (int i = 0; i < HAND_MADE_ISLANDS; ++i)
            levels.levelsPrefabs.push_back(
                {"Island" + std::to_string(i), [](SceneNode& root) { root.AddComponent<Level>(); }});

        SceneNode& particlesNode = s.CreateNode("ParticlesManager");
        ParticlesManager& particles = particlesNode.AddComponent<ParticlesManager>();
        particles.magnetPlus = MagnetSystem(particlesNode, "MagnetPlus");
        particles.magnetPlusA = MagnetSystem(particlesNode, "MagnetPlusA");
        particles.magnetPlusB = MagnetSystem(particlesNode, "MagnetPlusB");
        particles.magnetPlusATR = particles.magnetPlusA->Node();
        particles.magnetPlusBTR = particles.magnetPlusB->Node();
        particles.magnetMinus = MagnetSystem(particlesNode, "MagnetMinus");
        particles.magnetMinusTR = particles.magnetMinus->Node();
        particles.instUnitParticle = {"SpawnEffect", [](SceneNode&) {}};
        particles.mergeParticle = {"MergeEffect", [](SceneNode&) {}};

        SceneNode& uiNode = s.CreateNode("MainUI");
        MainUI& ui = uiNode.AddComponent<MainUI>();
        SceneNode& window = uiNode.CreateChild("MergeWindow");
        window.SetActive(false);
        ui.mergeWindow = window;
        mergeWindow = window;
        ui.buyButtonsPanel = uiNode.CreateChild("BuyButtonsPanel").AddComponent<BuyButtonsPanel>();

        SceneNode& moneyNode = s.CreateNode("MoneyManager");
        MoneyManager& money = moneyNode.AddComponent<MoneyManager>();
        money.resurceData = &prices;
        money.moneyText = moneyNode.CreateChild("MoneyText").AddComponent<Text>();
        moneyLabel = money.moneyText;

        s.CreateNode("MainAnalitics").AddComponent<MainAnalitics>();
        if (launchOptions.tutorial)
            s.CreateNode("TutorialManager").AddComponent<TutorialManager>();

        MergeManager& board = s.CreateNode("MergeManager").AddComponent<MergeManager>();
        board.mergeData = catalogue.get();
        board.unitLayer = UNIT_MASK;
        board.unitAndGridLayer = UNIT_AND_GRID_MASK;
        board.boatsPrefabs = boats;
        board.boatPoint = anchor;
    }
};

} // namespace dh::test
