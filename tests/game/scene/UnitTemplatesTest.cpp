/*
 * Builds unit templates from the shipped catalogue and unit kinds, spawns them in a scene and
 * checks what the game relies on: sides, damage, tools, backpack points, gun parts and animation
 * names. The fixture loads both assets and joins them with AddUnitTemplates before its tests run,
 * which fills the catalogue's prefab list. One test stands loaded units on the cells of the boats
 * and steps the scene to see that nothing is unloaded. The UnitKindsTest cases do without the
 * fixture and parse short texts to show what is dropped, kept and logged.
 */
#include "game/scene/UnitTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "game/board/BoatTemplates.h"
#include "game/core/ConstParams.h"
#include "game/scene/UnitKinds.h"
#include "game/units/BackPackMono.h"
#include "game/units/FIreGun.h"
#include "game/units/RotatorRifle.h"
#include "game/units/Unit.h"
#include "game/units/UnitAnimationEventHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dh {
namespace {

bool Declares(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// What every unit model promises the states: the triggers and speeds by name, a clip named
// "run", and a chop event in the clip of the blow.
void ExpectAnimationContract(const Unit& unit) {
    // A failed ASSERT leaves only this function, not the test that called it, so the caller goes
    // on with its own checks.
    ASSERT_TRUE(unit.animator);
    const AnimatorController* controller = unit.animator->Controller();
    ASSERT_NE(controller, nullptr);
    for (const char* trigger : {"Run", "Stop", "Chop", "Dead"})
        EXPECT_TRUE(Declares(controller->Triggers(), trigger)) << trigger;
    // Any index from 0 up counts as declared, so the first parameter passes too.
    for (const char* speed : {"SpeedRun", "SpeedChop"})
        EXPECT_GE(controller->FloatIndex(speed), 0) << speed;
    // Both flags gather over all the states, because the run clip and the chop event may belong to
    // different ones.
    bool runClip = false, chopEvent = false;
    for (const AnimatorState& state : controller->States()) {
        runClip = runClip || state.clip.name == "run";
        for (const ClipEvent& event : state.clip.events)
            chopEvent = chopEvent || event.name == "Chop";
    }
    EXPECT_TRUE(runClip);
    EXPECT_TRUE(chopEvent);
    ASSERT_TRUE(unit.animationEventHandler);
    EXPECT_EQ(&unit.animationEventHandler->Node(), &unit.animator->Node())
        << "it hears the animator's events";
}

// The boat's unload volume feels a collider on a direct child of the unit.
bool HasBodyOnDirectChild(const Unit& unit) {
    // Grandchildren are not visited: a collider deeper in the model does not count.
    for (const auto& child : unit.Node().Children())
        if (child->GetComponent<Collider>())
            return true;
    return false;
}

class UnitTemplatesTest : public ::testing::Test {
protected:
    // Both assets must be loaded before they are joined: AddUnitTemplates fills the catalogue with
    // templates built from the kinds.
    void SetUp() override {
        catalogue = MergeData::Load("catalogue.json");
        kinds = UnitKinds::Load("units.json");
        AddUnitTemplates(*catalogue, kinds);
    }
    // The scene keeps the unit; the caller only borrows it. Units spawned here all share the
    // origin, which does no harm because the tests that use this run no steps.
    Unit& Spawn(const Template& tpl) { return *scene.SpawnAs<Unit>(tpl, {}, Quat::Identity()); }

    std::unique_ptr<MergeData> catalogue;
    UnitKinds kinds;
    // Declared last, so the scene and its units are destroyed first, before the catalogue from
    // which some of them are given their parameters.
    Scene scene;
};

TEST_F(UnitTemplatesTest, EveryKindAndLevelOfTheCatalogueIsBuiltForItsWork) {
    // Four kinds at ten levels each make 40 entries; a missing one would otherwise just be skipped
    // by the loop.
    ASSERT_EQ(catalogue->minersPrefabs.size(), 4u * 10u);
    for (const UnitTemplate& entry : catalogue->minersPrefabs) {
        SCOPED_TRACE(entry.tpl.name);
        Unit& unit = Spawn(entry.tpl);
        const UnitParamsData& params = *catalogue->GetUnitParamsData(entry.id, entry.level);
        EXPECT_EQ(unit.id, entry.id);
        ASSERT_TRUE(unit.navigationAgent);
        EXPECT_FALSE(unit.navigationAgent->Enabled()) << "off on the board";
        ExpectAnimationContract(unit);
        EXPECT_TRUE(HasBodyOnDirectChild(unit));

        // Ids "1" and "2" harvest, so they need a tool and a backpack. The others fight, so they
        // need damage and must carry no tool collider.
        const bool worker = entry.id == "1" || entry.id == "2";
        if (worker) {
            EXPECT_LT(unit.SideID(), ConstParams::SOLDER_SIDE);
            ASSERT_FALSE(unit.collidersTool.empty());
            for (const Ref<Collider>& tool : unit.collidersTool) {
                EXPECT_TRUE(tool->Node().CompareTag(ConstParams::TAG_TOOL));
                EXPECT_GE(tool->Node().ChildCount(), 1) << "the hit effect plays at the tool's head";
                EXPECT_FALSE(tool->Enabled()) << "on only while harvesting";
            }
            ASSERT_TRUE(unit.backPackMono);
            // At least one point for each item the backpack holds at this level; more points are
            // allowed. The cast keeps the comparison between signed numbers.
            EXPECT_GE(static_cast<int>(unit.backPackMono->points.size()), params.sizeBackpack);
        } else {
            EXPECT_EQ(unit.SideID(), ConstParams::SOLDER_SIDE);
            EXPECT_GT(unit.Damage(), 0);
            EXPECT_TRUE(unit.collidersTool.empty());
        }
        const bool gun = entry.id == "4";
        EXPECT_EQ(unit.rangeWarior, gun);
        FIreGun* fire = unit.Node().GetComponentInChildren<FIreGun>();
        RotatorRifle* aim = unit.Node().GetComponentInChildren<RotatorRifle>();
        // Comparing with `gun` checks both ways: id "4" must have the part, and the other kinds
        // must not.
        EXPECT_EQ(fire != nullptr, gun);
        EXPECT_EQ(aim != nullptr, gun);
        if (gun) {
            EXPECT_EQ(fire->unit.Get(), &unit);
            EXPECT_TRUE(fire->startPoint);
            EXPECT_TRUE(static_cast<bool>(fire->bulletPrefab));
            EXPECT_GT(fire->speed, 0.0f);
            EXPECT_EQ(&fire->Node(), &unit.animator->Node()) << "the gun hears the chop event";
            EXPECT_EQ(aim->unit.Get(), &unit);
            EXPECT_TRUE(aim->rifle);
            EXPECT_TRUE(aim->leftHandObj);
            EXPECT_TRUE(aim->leftHandObj->IsDescendantOf(*aim->rifle)) << "the hand holds the rifle";
        }
    }
    // Higher levels hit harder.
    const UnitKindDefinition* warrior = kinds.Find("3");
    ASSERT_NE(warrior, nullptr);
    EXPECT_LT(warrior->DamageAt(0), warrior->DamageAt(5));
}

TEST_F(UnitTemplatesTest, EnemiesAreSoldiersOfTheOtherSideWithTheirOwnParameters) {
    std::vector<Template> enemies = EnemyTemplates(kinds.enemies, std::numeric_limits<int>::max());
    // Two kinds are the least that lets the first and last health be compared below.
    ASSERT_GE(enemies.size(), 2u);
    std::vector<int> healths;
    for (const Template& tpl : enemies) {
        SCOPED_TRACE(tpl.name);
        Unit& enemy = Spawn(tpl);
        EXPECT_EQ(enemy.SideID(), ConstParams::ENEMY_SIDE);
        EXPECT_GT(enemy.Damage(), 0);
        ASSERT_NE(enemy.unitParamsData, nullptr);
        EXPECT_GT(enemy.unitParamsData->velocityRun, 0.0f);
        healths.push_back(enemy.unitParamsData->maxHealth);
        ExpectAnimationContract(enemy);
        EXPECT_FALSE(enemy.navigationAgent->Enabled());
    }
    EXPECT_NE(healths.front(), healths.back()) << "each enemy kind has its own parameters";

    // A copy keeps its parameters though the list it came from is gone.
    Template kept;
    {
        // This list dies at the end of the block, so the template must hold its own copy of the
        // parameters for the spawned unit to read them afterwards. The expected value comes from
        // the fixture's kinds, read from the same asset.
        UnitKinds gone = UnitKinds::Load("units.json");
        kept = EnemyUnitTemplate(gone.enemies.front());
    }
    Unit& enemy = Spawn(kept);
    EXPECT_EQ(enemy.unitParamsData->maxHealth, kinds.enemies.front().unitParamsData.maxHealth);
}

// Units standing on the cells of any boat, on the board or back from a run at deck level,
// keep clear of the unload volume along the deck's edge: nothing they carry is sold there.
TEST_F(UnitTemplatesTest, UnitsOnTheCellsOfEveryBoatStayClearOfItsUnloadVolume) {
    const Template* woodcutter = catalogue->GetMinerPrefab("1", 5);
    ASSERT_NE(woodcutter, nullptr);
    for (const BoatDefinition& boat : LoadBoats("boats.json")) {
        SCOPED_TRACE("boat " + std::to_string(boat.level));
        SceneNode& deck = scene.Spawn(MakeBoatTemplate(boat).tpl, {}, Quat::Identity());
        // Without the volume nothing could be unloaded, and the counts below would hold for no
        // reason.
        ASSERT_NE(deck.FindChild("UnloadVolume"), nullptr);
        // Loaded away from the boat first, then stood on the cells.
        std::vector<std::pair<Unit*, Vec3>> crew;
        // Two units per cell, one raised by 1 and one at the cell's own height, so a boat with 6
        // cells gets a crew of 12.
        for (Vec3 cell : boat.gridItems)
            for (Vec3 lift : {Vec3{0.0f, 1.0f, 0.0f}, Vec3{}}) {
                Unit& unit = *scene.SpawnAs<Unit>(*woodcutter, {0.0f, 0.0f, 50.0f}, Quat::Identity());
                unit.unitParamsData = catalogue->GetUnitParamsData("1", 5);
                crew.emplace_back(&unit, cell + lift);
            }
        FixedStepRunner(scene).RunFrames(1);
        // Each unit gets one piece of wood while still far away and is then moved, so a count of 1
        // after the next frames means that the volume did not take it.
        for (auto& [unit, at] : crew) {
            unit->backpack->AddResurceItem({"wood", 1});
            unit->Node().SetPosition(at);
        }
        // The frames let physics notice overlaps at the new places; read straight after the move,
        // the counts would prove nothing.
        FixedStepRunner(scene).RunFrames(2);
        for (auto& [unit, at] : crew)
            EXPECT_EQ(unit->backpack->GetCountitems(), 1) << at.x << ", " << at.y << ", " << at.z;
        // All the boats are spawned at the origin, so the old deck and crew must go before the
        // next round, with a frame run after the Destroy calls. A volume left behind would act on
        // the next boat's crew.
        Destroy(deck);
        for (auto& [unit, at] : crew)
            Destroy(unit->Node());
        FixedStepRunner(scene).RunFrames(1);
    }
}

TEST(UnitKindsTest, DamagedEntriesAreLeftOutWithALogLineAndTheRestIsKept) {
    struct Case {
        const char* what;
        const char* text;
        size_t kinds;
        size_t enemies;
        const char* logged;
    };
    // The two numbers are the entries that survive, and the last text is part of the expected log
    // line, with the entry's index where one is at fault. One bad field costs the whole entry:
    // damage [1, -2] leaves no kind. Its neighbours stay: of the two kinds where the first lacks
    // an id, one is kept and kinds[0] is logged.
    const Case cases[] = {
        {"not JSON", "{", 0, 0, "not JSON"},
        {"no lists", "{}", 0, 0, "no \"kinds\""},
        {"a kind without an id", R"({"kinds": [{"side": 1}, {"id": "1"}], "enemies": []})", 1, 0, "kinds[0]"},
        {"an enemy side among the kinds", R"({"kinds": [{"id": "9", "side": 3}], "enemies": []})", 0, 0,
         "kinds[0]"},
        {"damage that is not a list of whole numbers", R"({"kinds": [{"id": "3", "damage": [1, -2]}]})", 0, 0,
         "kinds[0]"},
        {"a blow of no time", R"({"kinds": [{"id": "3", "chopSeconds": 0}]})", 0, 0, "kinds[0]"},
        {"a tool flag that is not true or false", R"({"kinds": [{"id": "1", "tool": 1}]})", 0, 0, "kinds[0]"},
        {"an enemy without parameters", R"({"kinds": [], "enemies": [{"name": "A"}, {"name": "B",
            "unitParamsData": {"maxHealth": 5}}]})",
         0, 1, "enemies[0]"},
        {"an enemy with a health of 0", R"({"kinds": [], "enemies": [{"name": "A",
            "unitParamsData": {"maxHealth": 0}}]})",
         0, 0, "enemies[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        UnitKinds read = UnitKinds::Parse(c.text, "test.json");
        EXPECT_EQ(read.kinds.size(), c.kinds);
        EXPECT_EQ(read.enemies.size(), c.enemies);
        EXPECT_TRUE(log.Contains(c.logged));
    }
    UnitKinds read = UnitKinds::Parse(R"({"kinds": [], "enemies": [{"name": "Pirate",
        "unitParamsData": {"maxHealth": 5}}]})",
                                      "test.json");
    ASSERT_EQ(read.enemies.size(), 1u);
    EXPECT_EQ(read.enemies.front().id, "Pirate") << "the name stands in for a missing id";
}

TEST(UnitKindsTest, AnEnemysLookIsReadAndADamagedOneDrawsItPlainWithTheEnemyKept) {
    // The look is spliced in as raw JSON, so a case can pass a bare string as well as an object.
    // The rest of the enemy is the same each time, with a health of 120 to recognise it by.
    auto enemyWith = [](const std::string& look) {
        return R"({"kinds": [], "enemies": [{"name": "Captain", "damage": 12,
            "unitParamsData": {"maxHealth": 120}, "look": )" +
               look + "}]}";
    };
    LogCapture quiet;
    UnitKinds read = UnitKinds::Parse(enemyWith(R"({"shirt": "#7a1F3d", "band": "#ffc83d", "hat": "tricorn",
        "weapon": "cutlass", "scale": 1.2})"),
                                      "test.json");
    ASSERT_EQ(read.enemies.size(), 1u);
    const EnemyLook& look = read.enemies.front().look;
    // The text mixes cases, "#7a1F3d", so this also shows that hex digits are read in either case.
    EXPECT_EQ(look.shirt, Color::Hex(0x7a1f3d));
    EXPECT_EQ(look.band, Color::Hex(0xffc83d));
    EXPECT_FALSE(look.trousers) << "what the look leaves out is the plain enemy's";
    EXPECT_EQ(look.hat, EnemyHat::Tricorn);
    EXPECT_EQ(look.weapon, EnemyWeapon::Cutlass);
    EXPECT_FLOAT_EQ(look.scale, 1.2f);
    EXPECT_FALSE(quiet.Contains("look"));

    // Each look has one thing wrong. For the scale both ends are tried: 0 and 3 are refused, while
    // 1.2 was taken above.
    const std::pair<const char*, const char*> damaged[] = {
        {"not an object", R"("tricorn")"},
        {"a colour without its hash", R"({"shirt": "7a1f3d"})"},
        {"a colour too short", R"({"shirt": "#7a1f3"})"},
        {"a colour that is not hex", R"({"band": "#gg0000"})"},
        {"a colour as a number", R"({"skin": 8046397})"},
        {"a hat nobody makes", R"({"hat": "helmet"})"},
        {"a weapon nobody makes", R"({"weapon": "bow"})"},
        {"a figure shrunk to nothing", R"({"scale": 0})"},
        {"a figure above the trees", R"({"scale": 3})"},
    };
    for (const auto& [what, text] : damaged) {
        SCOPED_TRACE(what);
        LogCapture log;
        UnitKinds kept = UnitKinds::Parse(enemyWith(text), "test.json");
        ASSERT_EQ(kept.enemies.size(), 1u) << "how it looks plays no part in the fight";
        EXPECT_EQ(kept.enemies.front().unitParamsData.maxHealth, 120);
        // A damaged look must come out as the plain one: no colour set, the horns and a scale of
        // 1. The colours tested are the three that the table damages.
        const EnemyLook& plain = kept.enemies.front().look;
        EXPECT_FALSE(plain.shirt || plain.band || plain.skin);
        EXPECT_EQ(plain.hat, EnemyHat::Horns);
        EXPECT_FLOAT_EQ(plain.scale, 1.0f);
        // The line has to name the enemy, so that a bad look can be found in a long list.
        EXPECT_TRUE(log.Contains("\"Captain\": look:"));
        EXPECT_TRUE(log.Contains("drawn as the plain enemy"));
    }
}

TEST(UnitKindsTest, AKindTheAssetLacksIsBuiltAsAWorkerWithoutATool) {
    std::unique_ptr<MergeData> catalogue = MergeData::Parse(
        R"({"miners": [{"id": "7", "minersLevelParams": [{"sizeBackpack": 2}]}]})", "test.json");
    ASSERT_NE(catalogue, nullptr);
    // With no kinds at all, id "7" finds no definition, yet it still gets a template: a worker's
    // side, no tool and no damage.
    AddUnitTemplates(*catalogue, UnitKinds{});
    ASSERT_EQ(catalogue->minersPrefabs.size(), 1u);
    Scene scene;
    Unit& unit = *scene.SpawnAs<Unit>(catalogue->minersPrefabs.front().tpl, {}, Quat::Identity());
    EXPECT_LT(unit.SideID(), ConstParams::SOLDER_SIDE);
    EXPECT_TRUE(unit.collidersTool.empty());
    EXPECT_EQ(unit.Damage(), 0);
    ASSERT_TRUE(unit.backPackMono);
    // The two points come from the catalogue's sizeBackpack of 2, so the backpack does not depend
    // on the kind being known.
    EXPECT_EQ(unit.backPackMono->points.size(), 2u);
}

} // namespace
} // namespace dh
