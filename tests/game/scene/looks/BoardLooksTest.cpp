/*
 * Launches the game through its fixture at a chosen boat, then checks what the looks have put on
 * the scene's nodes: hull, cells, padlocks, workers, enemies, bullets, labels, badges and the
 * selection ring. Preferences must be written before the launch, so each test goes through
 * StartAtBoat, which also waits until merging is open. Parts are found by node name, and "drawn"
 * is judged from enabled renderers with a filled mesh, not from pixels. Tests that change the
 * screen size put the default back at their end.
 */
#include "engine/random/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneDraw.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/board/MergeManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SaveKeys.h"
#include "game/island/Level.h"
#include "game/scene/UnitKinds.h"
#include "game/scene/looks/BoatLook.h"
#include "game/scene/looks/UnitLook.h"
#include "game/ui/BuyButtonsPanel.h"
#include "game/ui/InfoPanels.h"
#include "game/ui/UnitPanel.h"
#include "game/units/FIreGun.h"

#include "engine/storage/Json.h"
#include "game/scene/StateDump.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace dh {
namespace {

// The boat and the units of the real scene, as the looks dress them.
class BoardLooks : public test::GameFixture {
protected:
    static MergeManager& Board() { return *MergeManager::Instance(); }
    // Takes a zero-based boat level. The balance of 100000 is saved along with it, before Launch.
    // A failed ASSERT in here returns from this helper alone, so the calling test would still run
    // its next line.
    void StartAtBoat(int level) {
        Prefs::SetInt(PREF_BOAT, level);
        Prefs::SetInt(PREF_MONEY, 100000);
        Prefs::Save();
        Launch();
        ASSERT_TRUE(RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 3.0f));
    }
    static int Drawn(const SceneNode& node) {
        int n = 0;
        for (const MeshRenderer* r : node.GetComponentsInChildren<MeshRenderer>())
            n += r->IsActiveAndEnabled() && r->mesh && !r->mesh->Empty();
        return n;
    }
    static const SceneNode* Padlock(const Boat& boat, size_t cell) {
        // The suffix is the cell's index in GridItems, so cell 3 pairs with "Padlock3".
        return boat.Node().FindDescendant("Padlock" + std::to_string(cell));
    }
};

TEST_F(BoardLooks, EveryBoatShowsItsHullATileOnOpenCellsAndAPadlockOnClosedOnes) {
    // Every level is a fresh launch, so the board and the boat are fetched again after each
    // StartAtBoat instead of being kept across the loop.
    for (int level = 0; level < static_cast<int>(LoadBoats("boats.json").size()); ++level) {
        StartAtBoat(level);
        Boat& boat = *Board().CurrentBoat();
        ASSERT_EQ(boat.Level(), level);
        SceneNode* hull = boat.Node().FindDescendant("Hull");
        ASSERT_NE(hull, nullptr) << "boat " << level;
        EXPECT_GT(Drawn(*hull), 0);
        for (size_t i = 0; i < boat.GridItems().size(); ++i) {
            const SceneNode& cell = boat.GridItems()[i]->Node();
            const SceneNode* lock = Padlock(boat, i);
            ASSERT_NE(lock, nullptr) << "boat " << level << " cell " << i;
            // Cells open in index order: with an upgradeStep of 3, cells 0, 1 and 2 show a tile
            // and cell 3 onwards shows a padlock.
            bool open = static_cast<int>(i) < boat.upgradeStep;
            EXPECT_EQ(cell.ActiveInHierarchy(), open);
            EXPECT_EQ(Drawn(cell) > 0, open) << "boat " << level << " cell " << i;
            EXPECT_EQ(lock->ActiveInHierarchy(), !open) << "boat " << level << " cell " << i;
        }
    }
}

TEST_F(BoardLooks, AnUpgradeLiftsThePadlockOfTheCellItOpens) {
    StartAtBoat(0);
    Boat& boat = *Board().CurrentBoat();
    // Open cells are those below upgradeStep, so the step itself is the index of the first closed
    // cell. It is read before the upgrade, while it still names the cell about to open.
    size_t next = static_cast<size_t>(boat.upgradeStep);
    // A boat with no closed cell left would make the index run past GridItems, so the test stops
    // here in that case.
    ASSERT_LT(next, boat.GridItems().size());
    ASSERT_TRUE(Padlock(boat, next)->ActiveInHierarchy());
    Board().UpgradeBoat();
    Frames(1);
    EXPECT_FALSE(Padlock(boat, next)->ActiveInHierarchy());
    EXPECT_GT(Drawn(boat.GridItems()[next]->Node()), 0);
}

TEST_F(BoardLooks, EveryKindAndLevelIsDressedBiggerWithLevelWithItsToolAndBadge) {
    StartAtBoat(static_cast<int>(LoadBoats("boats.json").size()) - 1);
    for (const char* id : {"1", "2", "3", "4"}) {
        std::optional<int> top = MergeData::instance->GetMaxLevelMiners(id);
        ASSERT_TRUE(top) << id;
        // Starts again at 0 for each kind, since sizes are compared between levels of one kind and
        // not between kinds.
        float lastScale = 0.0f;
        // The top level is included: a top of 4 means five levels, 0 to 4.
        for (int level = 0; level <= *top; ++level) {
            SCOPED_TRACE(std::string("kind ") + id + " level " + std::to_string(level));
            const Template* tpl = MergeData::instance->GetMinerPrefab(id, level);
            ASSERT_NE(tpl, nullptr);
            SceneNode& unit = scene->Spawn(*tpl, Vec3{0, 1, 0}, Quat::Identity());
            SceneNode* model = unit.FindChild("Model");
            ASSERT_NE(model, nullptr);
            for (const char* joint : {"Body", "LeftArm", "RightArm", "LeftLeg", "RightLeg"}) {
                SceneNode* node = model->FindDescendant(joint);
                ASSERT_NE(node, nullptr) << joint;
                EXPECT_GT(Drawn(*node), 0) << joint;
            }
            bool gunner = std::string(id) == "4";
            // Kind 4 carries its weapon under "Rifle"; the other three kinds carry theirs under
            // "Tool".
            SceneNode* held = model->FindDescendant(gunner ? "Rifle" : "Tool");
            ASSERT_NE(held, nullptr);
            EXPECT_GT(Drawn(*held), 0);
            // Bigger with every level until the cap, never smaller.
            float scale = model->LocalScale().y;
            EXPECT_GE(scale, lastScale);
            // Levels 1 to 4 must each be strictly taller than the one before. From level 5 on an
            // equal scale passes, and only shrinking fails, through the check above.
            if (level > 0 && level < 5) {
                EXPECT_GT(scale, lastScale);
            }
            lastScale = scale;
            ASSERT_NE(unit.GetComponent<LevelBadge>(), nullptr);
            Destroy(unit);
        }
    }
}

TEST_F(BoardLooks, EnemiesAreDressedWithoutBadgesAndGunsFireDressedBullets) {
    StartAtBoat(0);
    const LevelManager& levels = *scene->FindComponent<LevelManager>();
    ASSERT_FALSE(levels.enemyPrefab.empty());
    for (const Template& tpl : levels.enemyPrefab) {
        SCOPED_TRACE(tpl.name);
        SceneNode& enemy = scene->Spawn(tpl, Vec3{0, 0, 20}, Quat::Identity());
        SceneNode* model = enemy.FindChild("Model");
        ASSERT_NE(model, nullptr);
        // At least six drawn parts, so a body with most of its limbs missing does not pass.
        EXPECT_GT(Drawn(*model), 5);
        EXPECT_EQ(enemy.GetComponent<LevelBadge>(), nullptr);
        // Enemies without a rifle are fine here; one that has the node must also draw it.
        if (SceneNode* rifle = model->FindDescendant("Rifle")) {
            EXPECT_GT(Drawn(*rifle), 0);
        }
    }
    // Every gun's bullet, the player's and the enemies', shows as it flies.
    std::vector<const Template*> guns;
    if (const Template* gunner = MergeData::instance->GetMinerPrefab("4", 0))
        guns.push_back(gunner);
    // The list holds pointers into enemyPrefab, so that vector must stay unchanged while the loop
    // below runs.
    for (const Template& tpl : levels.enemyPrefab)
        guns.push_back(&tpl);
    int bullets = 0;
    for (const Template* tpl : guns) {
        SceneNode& shooter = scene->Spawn(*tpl, Vec3{0, 0, 20}, Quat::Identity());
        // Templates without a gun are passed over, which is why the bullets are counted: a run
        // that found no gun at all would otherwise pass without checking anything.
        if (FIreGun* gun = shooter.GetComponentInChildren<FIreGun>()) {
            SceneNode& bullet = scene->Spawn(gun->bulletPrefab, Vec3{0, 1, 20}, Quat::Identity());
            EXPECT_GT(Drawn(bullet), 0) << tpl->name;
            ++bullets;
        }
    }
    EXPECT_GT(bullets, 0);
}

// What a player sees of an enemy: how big it stands, its head with what it wears, its
// clothes and what it holds.
struct EnemyFigure {
    float scale = 0.0f;
    std::vector<Vec3> head;
    std::vector<Color> headColours;
    std::vector<Color> torsoColours;
    std::vector<Vec3> held;
    // Compares every member exactly, so one moved vertex or one changed colour is enough to make
    // two figures differ.
    bool operator==(const EnemyFigure&) const = default;
};

EnemyFigure FigureOf(SceneNode& model) {
    // Looks for the joint at any depth but for the part only among the joint's direct children. A
    // missing joint, part or renderer gives null, which leaves the matching fields of the figure
    // empty.
    auto mesh = [&](const char* joint, const char* part) -> const Mesh* {
        SceneNode* node = model.FindDescendant(joint);
        SceneNode* drawn = node ? node->FindChild(part) : nullptr;
        const MeshRenderer* renderer = drawn ? drawn->GetComponent<MeshRenderer>() : nullptr;
        return renderer ? renderer->mesh.get() : nullptr;
    };
    EnemyFigure figure;
    figure.scale = model.LocalScale().y;
    if (const Mesh* head = mesh("Body", "Head")) {
        figure.head = head->positions;
        figure.headColours = head->colors;
    }
    if (const Mesh* torso = mesh("Body", "Torso"))
        figure.torsoColours = torso->colors;
    // "Head" here is the working end of a tool, not the enemy's head, which hangs under "Body".
    // The rifle is tried only when no tool mesh was found.
    const Mesh* held = mesh("Tool", "Head");
    if (!held)
        held = mesh("Rifle", "Gun");
    if (held)
        figure.held = held->positions;
    return figure;
}

TEST_F(BoardLooks, EachEnemyKindLooksItsOwnSoThatAStrongerOneIsSeenComing) {
    int lastKind = 0;
    // Finds the level at which the last enemy kind joins: kinds starting at 0, 4 and 9 would give
    // 9.
    for (const EnemyDefinition& enemy : UnitKinds::Load("units.json").enemies)
        lastKind = std::max(lastKind, enemy.fromLevel);
    // Set before StartAtBoat, whose Save and Launch then carry this level into the new scene.
    Prefs::SetInt(PREF_LEVEL, lastKind);
    StartAtBoat(0);
    const LevelManager& levels = *scene->FindComponent<LevelManager>();
    ASSERT_GE(levels.enemyPrefab.size(), 6u) << "every enemy kind guards the island by then";
    std::vector<std::pair<std::string, EnemyFigure>> seen;
    for (const Template& tpl : levels.enemyPrefab) {
        SceneNode& enemy = scene->Spawn(tpl, Vec3{0, 0, 20}, Quat::Identity());
        SceneNode* model = enemy.FindChild("Model");
        ASSERT_NE(model, nullptr) << tpl.name;
        EnemyFigure figure = FigureOf(*model);
        // An empty field would count as a difference and let the comparison below pass for the
        // wrong reason, so missing parts fail first.
        EXPECT_FALSE(figure.head.empty() || figure.torsoColours.empty() || figure.held.empty()) << tpl.name;
        // Each enemy is compared with those already seen, which covers every pair once; six
        // enemies make 15 comparisons.
        for (const auto& [other, looks] : seen)
            EXPECT_FALSE(figure == looks) << tpl.name << " looks just like " << other;
        seen.emplace_back(tpl.name, std::move(figure));
        Destroy(enemy);
    }
}

// The coarse look of every part a figure has one for: the same box and colours, fewer
// triangles; the whole coarse figure under half the full one's.
void ExpectCoarseLookOfTheSameSizeAndColours(const SceneNode& model) {
    size_t full = 0, coarse = 0;
    for (const MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>()) {
        SCOPED_TRACE(r->Node().Name() + " on " + (r->Node().Parent() ? r->Node().Parent()->Name() : ""));
        ASSERT_TRUE(r->mesh);
        full += r->mesh->TriangleCount();
        // A part without a coarse mesh weighs the same in both sums, so the other parts must save
        // more. With 1000 triangles in full and 100 of them in such parts, the rest must come down
        // from 900 to under 400.
        if (!r->coarseMesh) {
            coarse += r->mesh->TriangleCount();
            continue;
        }
        EXPECT_TRUE(r->detail);
        EXPECT_LT(r->coarseMesh->TriangleCount(), r->mesh->TriangleCount());
        coarse += r->coarseMesh->TriangleCount();
        const Bounds a = r->mesh->ComputeBounds(), b = r->coarseMesh->ComputeBounds();
        // Compares the two opposite corners of the boxes, each axis within 0.05 units.
        for (auto [x, y] : {std::pair{a.min, b.min}, std::pair{a.max, b.max}}) {
            EXPECT_NEAR(x.x, y.x, 0.05f);
            EXPECT_NEAR(x.y, y.y, 0.05f);
            EXPECT_NEAR(x.z, y.z, 0.05f);
        }
        auto colours = [](const Mesh& m) {
            std::vector<std::tuple<float, float, float, float>> c;
            for (Color k : m.colors)
                c.emplace_back(k.r, k.g, k.b, k.a);
            // Sorting comes first because unique drops only neighbouring duplicates. What remains
            // is the set of colours, so the two meshes may use a colour on different numbers of
            // vertices.
            std::sort(c.begin(), c.end());
            c.erase(std::unique(c.begin(), c.end()), c.end());
            return c;
        };
        EXPECT_EQ(colours(*r->mesh), colours(*r->coarseMesh));
    }
    // Strictly under half: 499 of 1000 passes, 500 does not. A model with no renderers fails too,
    // as 0 is not less than 0.
    EXPECT_LT(coarse * 2, full);
}

TEST_F(BoardLooks, EveryFigureHasACoarseLookOfTheSameSizeAndColoursWithFewerTriangles) {
    StartAtBoat(0);
    std::vector<const Template*> figures;
    // A kind without a top level still contributes level 0, so a missing template reaches the null
    // check below instead of being silently left out.
    for (const char* id : {"1", "2", "3", "4"})
        for (int level = 0; level <= MergeData::instance->GetMaxLevelMiners(id).value_or(0); ++level)
            figures.push_back(MergeData::instance->GetMinerPrefab(id, level));
    for (const Template& tpl : scene->FindComponent<LevelManager>()->enemyPrefab)
        figures.push_back(&tpl);
    for (const Template* tpl : figures) {
        ASSERT_NE(tpl, nullptr);
        SCOPED_TRACE(tpl->name);
        SceneNode& figure = scene->Spawn(*tpl, Vec3{0, 0, 20}, Quat::Identity());
        ASSERT_NE(figure.FindChild("Model"), nullptr);
        ExpectCoarseLookOfTheSameSizeAndColours(*figure.FindChild("Model"));
        Destroy(figure);
    }
}

TEST_F(BoardLooks, AFullDeckDrawsCoarseInTheWindowAndInFullOnABigPhoneScreen) {
    StartAtBoat(static_cast<int>(LoadBoats("boats.json").size()) - 1);
    // Fills the deck with level 0 units, kind 3 on even turns and kind 1 on odd ones. A refused
    // unit ends the test, so the loop cannot go on trying to place it.
    for (int cell = 0; Board().HaveFreeSpace(); ++cell)
        ASSERT_TRUE(Board().InstUnit(cell % 2 ? "1" : "3", 0));
    Frames(1);
    // Which of the crew's parts the frame draws coarse, and whether the list says the same.
    auto coarseShare = [&](Vec2 screen) {
        SetSceneScreenSize(*scene, screen);
        Frames(1);
        DrawList list = BuildSceneDraw(*scene);
        std::vector<const Mesh*> drawn;
        // Raw pointers are enough here because the list holding the meshes lives until the lambda
        // returns.
        for (const MeshDraw& d : list.meshes)
            drawn.push_back(d.mesh.get());
        int parts = 0, coarse = 0;
        for (const Unit* unit : Board().GetAllUnits())
            for (const MeshRenderer* r : unit->Node().GetComponentsInChildren<MeshRenderer>()) {
                if (!r->coarseMesh)
                    continue;
                // A part without a detail object counts as drawn in full.
                const bool isCoarse = r->detail && r->detail->Coarse();
                const Mesh* shown = isCoarse ? r->coarseMesh.get() : r->mesh.get();
                // Searches by mesh, not by unit, so parts sharing one mesh are all satisfied by a
                // single entry in the list.
                EXPECT_NE(std::find(drawn.begin(), drawn.end(), shown), drawn.end());
                ++parts;
                coarse += isCoarse;
            }
        EXPECT_GT(parts, 100);
        // The expectation above does not stop the lambda, so the max keeps a crew without parts
        // from dividing by zero.
        return static_cast<float>(coarse) / static_cast<float>(std::max(parts, 1));
    };
    // Exact comparison is sound here: a share is exactly 1 only when every part is coarse, and
    // exactly 0 only when none is.
    EXPECT_EQ(coarseShare({540, 960}), 1.0f);
    EXPECT_EQ(coarseShare({1080, 2340}), 0.0f);
    // Back to the small screen, to show that the choice follows the size both ways and does not
    // stick after the first switch.
    EXPECT_EQ(coarseShare({540, 960}), 1.0f);
    Camera::SetScreenSize(UiSystem::DEFAULT_SCREEN_SIZE);
}

TEST_F(BoardLooks, EverySpriteTheScreenAsksForIsDrawn) {
    StartAtBoat(0);
    const RenderSettings* settings = scene->FindComponent<RenderSettings>();
    ASSERT_NE(settings, nullptr);
    std::vector<std::string> names;
    for (const Image* image : scene->FindComponents<Image>(true))
        if (!image->Sprite().empty())
            names.push_back(image->Sprite());
    // The next-boat button shows what the next boat unlocks, one picture per boat.
    if (const BuyButtonsPanel* panel = scene->FindComponent<BuyButtonsPanel>(true))
        names.insert(names.end(), panel->unitBoats.begin(), panel->unitBoats.end());
    // Guards against passing on an empty or nearly empty list of names.
    EXPECT_GT(names.size(), 10u);
    for (const std::string& name : names)
        EXPECT_NE(settings->sprites.Find(name), nullptr) << name;
}

TEST_F(BoardLooks, LabelsOverWorkersKeepTheirShareOfTheScreen) {
    StartAtBoat(0);
    InfoPanels& panels = *InfoPanels::Instance();
    UnitPanel* reference = panels.UnitInfoPanel(Board().GetAllUnits().front()->Node(), Vec3{0, 2, 0}, false);
    ASSERT_NE(reference, nullptr);
    Frames(1);
    // Size and font are copied at the starting screen size, since the same panel is measured again
    // after the change.
    Vec2 authored = scene->System<UiSystem>().NodeRect(reference->Node()).Size();
    float font = reference->text->FontSize();
    // Half the reference width: half the size, as the rest of the screen.
    SetSceneScreenSize(*scene, {540, 960});
    Frames(1);
    Vec2 half = scene->System<UiSystem>().NodeRect(reference->Node()).Size();
    EXPECT_NEAR(half.x, authored.x * 0.5f, 0.5f);
    EXPECT_NEAR(half.y, authored.y * 0.5f, 0.5f);
    EXPECT_NEAR(reference->text->FontSize(), font * 0.5f, 1e-3f);
    Camera::SetScreenSize(UiSystem::DEFAULT_SCREEN_SIZE);
}

TEST_F(BoardLooks, TheBadgeCountsFromOneLetsPressesThroughShowsOnTheBoardAndLeavesWithItsUnit) {
    StartAtBoat(0);
    Unit* starter = Board().GetAllUnits().front();
    // The badge lives under a shared canvas, not under its unit, so the position check further
    // down is what ties it to the starter.
    SceneNode* badge = scene->FindNode(LevelBadge::CANVAS_NAME)->FindChild("Badge");
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(badge->ActiveInHierarchy());
    // Levels are stored from 0 and shown from 1, so the starter's level 0 reads "1" while its
    // colour is looked up with 0.
    EXPECT_EQ(badge->FindChild("Level")->GetComponent<Text>()->GetText(), "1");
    EXPECT_EQ(badge->GetComponent<Image>()->GetColor(), LevelColor(0));
    // Over the unit's feet, yet a press there still reaches the board.
    Vec2 at = scene->System<UiSystem>().NodeRect(*badge).Center();
    Vec2 feet = ScreenPointOf(starter->Node().Position());
    EXPECT_LT((at - feet).Length(), 100.0f);
    EXPECT_FALSE(scene->System<UiSystem>().IsOverUi(at));

    // During a run the board is closed and the badges stand down.
    Level::Instance()->StartResourceExtraction();
    Frames(1);
    // Checks the badge's own flag, so hiding only the canvas above it would not satisfy this.
    EXPECT_FALSE(badge->ActiveSelf());

    // The reference turns false once its node is gone, which the raw badge pointer could not tell.
    // Only the unit is destroyed below, so the badge has to be removed in response, within two
    // frames.
    Ref<SceneNode> widget(*badge);
    Destroy(starter->Node());
    Frames(2);
    EXPECT_FALSE(widget);
}

TEST_F(BoardLooks, ThePickedUnitStandsInARingOnlyWhileItIsDragged) {
    StartAtBoat(0);
    Unit* starter = Board().GetAllUnits().front();
    SceneNode* ring = scene->FindNode("SelectionRing");
    ASSERT_NE(ring, nullptr);
    // The ring's node is found even while nothing is picked; what switches on and off is its first
    // child.
    auto shown = [&] { return ring->Child(0).ActiveSelf(); };
    EXPECT_FALSE(shown());
    Vec2 at = ScreenPointOf(starter->Node().Position());
    PressAt(at);
    // A small move, about 7 pixels, is part of the pick: the selection is checked after it, not
    // straight after the press.
    MoveTo(at + Vec2{5, 5});
    ASSERT_TRUE(Board().selectedUnit);
    EXPECT_TRUE(shown());
    EXPECT_NEAR(ring->Position().x, starter->Node().Position().x, 1e-3f);
    ReleaseAt(at + Vec2{5, 5});
    Frames(1);
    EXPECT_FALSE(shown());
}

} // namespace
} // namespace dh
