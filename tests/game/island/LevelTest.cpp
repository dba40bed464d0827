/*
 * Tests the decisions a Level makes during a run: which resource a worker goes to, whom a warrior
 * attacks, how many enemies appear and where, when the run counts as finished and what is written
 * to disk. The fixture bakes flat ground first, then adds a level manager and the Level, and the
 * tests fill the Level's public lists by hand before asking it something. Choices are mostly
 * checked by tables whose rows name the index of the expected entry. Where a decision shows only
 * in the log, a LogCapture is opened just before the call and read after it.
 */
#include "game/island/Level.h"
#include "engine/log/Log.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "game/core/ConstParams.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"

#include "game/island/LevelInternals.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dh {
namespace {

// The side numbers also rank targets: an enemy prefers the higher side, so a soldier comes before
// a worker.
constexpr int WORKER_SIDE = 1;
constexpr int SOLDIER = ConstParams::SOLDER_SIDE;
constexpr int ENEMY = ConstParams::ENEMY_SIDE;

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what = {}) {
    EXPECT_NEAR((actual - expected).Length(), 0.0f, 1e-4f)
        << what << ": " << actual.x << ", " << actual.y << ", " << actual.z;
}

// An island on flat ground 40 x 40 round (0, 0, 10), refereed by its Level, with a level
// manager that holds one enemy template. Units and resources are bare components: these
// tests are about the referee's choices, not about walking or harvesting.
class IslandLevel : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::SetRoot(folder.Path());
        Prefs::Open(folder / "prefs.json");
        SceneNode& ground = scene.CreateNode("Ground");
        // The ground runs from x = -20 to 20 and from z = -10 to 30. Spawning looks for walkable
        // ground, so the bake below has to come before any test asks for enemies.
        ground.AddComponent<NavSurface>().AddRectangle(40.0f, 40.0f, {0.0f, 0.0f, 10.0f});
        scene.System<Navigation>().Bake(ground);
        manager = &scene.CreateNode("LevelManager").AddComponent<LevelManager>();
        // The template sets the side itself, since a spawned enemy is made from it without passing
        // through MakeUnit.
        manager->enemyPrefab = {{"Enemy", [](SceneNode& root) { root.AddComponent<Unit>().SetSideID(ENEMY); }}};
        level = &scene.CreateNode("Island").AddComponent<Level>();
        wood.targetResurses = {"wood"};
        woodAndStone.targetResurses = {"wood", "stone"};
    }

    // params stays null for units that are never asked to harvest; the tests that call
    // GetFreeResurse with a worker pass one of the fixture's two parameter sets.
    Unit& MakeUnit(int side, Vec3 at, const UnitParamsData* params = nullptr) {
        SceneNode& node = scene.CreateNode("Unit");
        node.SetPosition(at);
        Unit& unit = node.AddComponent<Unit>();
        unit.SetSideID(side);
        unit.unitParamsData = params;
        return unit;
    }
    Resurce& MakeResource(const std::string& id, Vec3 at) {
        SceneNode& node = scene.CreateNode("Resource");
        node.SetPosition(at);
        Resurce& resurce = node.AddComponent<Resurce>();
        resurce.SetID(id);
        return resurce;
    }
    // `count` soldiers on the run, among as many workers.
    void RunWithSoldiers(int count) {
        // Clearing the list leaves the earlier units in the scene, but the Level counts what its
        // list holds. The workers are there to prove that they do not count: with 3 soldiers the
        // list has 6 units and still calls for 2 enemies.
        level->units.clear();
        for (int i = 0; i < count; ++i) {
            level->units.emplace_back(MakeUnit(SOLDIER, {0.0f, 0.0f, 0.0f}));
            level->units.emplace_back(MakeUnit(WORKER_SIDE, {0.0f, 0.0f, 0.0f}));
        }
    }
    // Spawn points along a row at the back of the island.
    void RowOfSpawnPoints(int count) {
        // Fifteen points run from x = -14 to x = 14 at z = 25, all on the ground, so none has to
        // be moved when an enemy is placed on it.
        level->spawnPoints.clear();
        for (int i = 0; i < count; ++i)
            level->spawnPoints.push_back({-14.0f + 2.0f * static_cast<float>(i), 0.0f, 25.0f});
    }
    Vec3 EnemyAt(size_t i) const { return level->enemyOnLevel.at(i)->Node().Position(); }
    void Frames(int n) { FixedStepRunner(scene).RunFrames(n); }

    test::TempDir folder;
    Scene scene;
    LevelManager* manager = nullptr;
    Level* level = nullptr;
    UnitParamsData wood;
    UnitParamsData woodAndStone;
};

// One resource of a table row. `sent` goes into curPointTotal, `dead` marks it harvested, and
// `gone` destroys its node after it has been listed.
struct ResourceEntry {
    std::string id;
    Vec3 at;
    int sent = 0;
    bool dead = false;
    bool gone = false;
};

struct ResourceChoice {
    std::string name;
    std::vector<ResourceEntry> resources;
    bool bothKinds; // the worker harvests wood and stone, else wood only
    int expected;   // index of the chosen resource, -1 for none
};

TEST_F(IslandLevel, AWorkerIsSentWhereTheFewestWereSentThenToTheNearest) {
    const Vec3 far{0.0f, 0.0f, 20.0f};
    const Vec3 near{0.0f, 0.0f, 5.0f};
    // In the first row the near tree is 5 units away with one worker sent and the far one 20 units
    // away with none, so index 1 wins. Distance decides only between equal counts, as in the
    // second row, where both have 2.
    const std::vector<ResourceChoice> table = {
        {"fewest sent beats nearer", {{"wood", near, 1}, {"wood", far, 0}}, false, 1},
        {"equal sent: the nearest", {{"wood", far, 2}, {"wood", near, 2}}, false, 1},
        {"equal in both: list order", {{"wood", {-3, 0, 4}}, {"wood", {3, 0, 4}}}, false, 0},
        {"only kinds the worker harvests", {{"stone", near}, {"wood", far}}, false, 1},
        {"no kind of the worker's", {{"stone", near}, {"stone", far}}, false, -1},
        {"a worker of two kinds takes either", {{"wood", far}, {"stone", near}}, true, 1},
        {"harvested ones are skipped", {{"wood", near, 0, true}, {"wood", far, 3}}, false, 1},
        {"all harvested", {{"wood", near, 0, true}, {"wood", far, 0, true}}, false, -1},
        {"a removed one is skipped", {{"wood", near, 0, false, true}, {"wood", far, 1}}, false, 1},
        {"no resources at all", {}, false, -1},
    };
    for (const ResourceChoice& c : table) {
        SCOPED_TRACE(c.name);
        std::vector<Resurce*> made;
        std::vector<Ref<Resurce>> list;
        for (const ResourceEntry& e : c.resources) {
            Resurce& r = MakeResource(e.id, e.at);
            r.curPointTotal = e.sent;
            r.isDead = e.dead;
            made.push_back(&r);
            // The reference is listed before the node is destroyed, so that the Level meets an
            // entry whose resource no longer exists.
            list.emplace_back(r);
            if (e.gone)
                Destroy(r.Node());
        }
        level->SetResurses(list);
        Frames(1);
        // The worker stands at the origin, so the distance to a resource is simply the length of
        // its position.
        Unit& worker = MakeUnit(WORKER_SIDE, {0.0f, 0.0f, 0.0f}, c.bothKinds ? &woodAndStone : &wood);
        Resurce* chosen = level->GetFreeResurse(&worker);
        // Comparing addresses is enough here; the pointer kept for a removed resource is not
        // followed.
        EXPECT_EQ(chosen, c.expected < 0 ? nullptr : made[static_cast<size_t>(c.expected)]);
        // Asking changes nothing.
        for (size_t i = 0; i < c.resources.size(); ++i)
            if (!c.resources[i].gone) {
                // Entries that are gone have to be left out before this read, because their
                // pointers in `made` no longer lead to a resource.
                EXPECT_EQ(made[i]->curPointTotal, c.resources[i].sent);
            }
    }
    // A null worker gets null back instead of a resource.
    EXPECT_EQ(level->GetFreeResurse(nullptr), nullptr);
}

TEST_F(IslandLevel, WorkersSpreadOverTheTreesOneEachBeforeAnyGetsASecond) {
    Resurce& nearTree = MakeResource("wood", {0.0f, 0.0f, 6.0f});
    Resurce& farTree = MakeResource("wood", {0.0f, 0.0f, 14.0f});
    level->SetResurses({nearTree, farTree});
    // Resources look for their standing points during a frame, and GetPoint below hands one out,
    // so the frame has to come first.
    Frames(1);
    std::vector<Resurce*> sent;
    // The sent counts go from 0 and 0 to 1 and 0, 1 and 1, then 2 and 1. The near tree wins each
    // tie and the far tree each time it is one behind, which gives near, far, near, far. Without
    // the GetPoint call the counts would stay equal and all four would go to the near tree.
    for (int i = 0; i < 4; ++i) {
        Unit& worker = MakeUnit(WORKER_SIDE, {0.0f, 0.0f, 0.0f}, &wood);
        Resurce* target = level->GetFreeResurse(&worker);
        ASSERT_NE(target, nullptr);
        target->GetPoint(); // the worker takes a standing point: one more sent there
        sent.push_back(target);
    }
    EXPECT_EQ(sent, (std::vector<Resurce*>{&nearTree, &farTree, &nearTree, &farTree}));
}

// One unit of the searched list. `done` means that it has come home and is no target any more;
// `gone` destroys it after it has been listed.
struct TargetEntry {
    int side;
    Vec3 at;
    bool done = false;
    bool gone = false;
};

struct TargetChoice {
    std::string name;
    int askingSide;
    std::vector<TargetEntry> searched; // the player's units for an enemy, else the enemies
    int expected;                      // index in `searched`, -1 for none
};

TEST_F(IslandLevel, AWarriorTargetsTheHighestSideThenTheNearestThatIsStillOut) {
    const Vec3 near{0.0f, 0.0f, 2.0f};
    const Vec3 mid{0.0f, 0.0f, 6.0f};
    const Vec3 far{0.0f, 0.0f, 15.0f};
    // The first row sets a worker 2 units away against a soldier 15 units away, and the soldier at
    // index 1 is expected: side outranks distance. A unit at home drops out before sides are
    // compared, so the third row passes over the near soldier for the far one.
    const std::vector<TargetChoice> table = {
        {"an enemy takes a far soldier before a near worker", ENEMY, {{WORKER_SIDE, near}, {SOLDIER, far}}, 1},
        {"an enemy among workers takes the nearest", ENEMY, {{WORKER_SIDE, far}, {WORKER_SIDE, near}}, 1},
        {"a soldier at home is skipped", ENEMY, {{SOLDIER, near, true}, {SOLDIER, far}, {WORKER_SIDE, mid}}, 1},
        {"every unit at home", ENEMY, {{SOLDIER, near, true}, {WORKER_SIDE, far, true}}, -1},
        {"a removed unit is skipped", ENEMY, {{SOLDIER, near, false, true}, {WORKER_SIDE, far}}, 1},
        {"equal side and distance: list order", ENEMY, {{SOLDIER, {-2, 0, 0}}, {SOLDIER, {2, 0, 0}}}, 0},
        {"a soldier takes the nearest enemy", SOLDIER, {{ENEMY, far}, {ENEMY, mid}}, 1},
        {"a soldier skips an enemy standing at home", SOLDIER, {{ENEMY, near, true}, {ENEMY, far}}, 1},
        {"nobody to fight", SOLDIER, {}, -1},
    };
    for (const TargetChoice& c : table) {
        SCOPED_TRACE(c.name);
        std::vector<Unit*> made;
        std::vector<Ref<Unit>> list;
        for (const TargetEntry& e : c.searched) {
            Unit& u = MakeUnit(e.side, e.at);
            u.done = e.done;
            made.push_back(&u);
            list.emplace_back(u);
            if (e.gone)
                Destroy(u.Node());
        }
        Frames(1);
        // Whichever list is not searched holds a decoy nearer than anything searched.
        std::vector<Ref<Unit>> decoy = {MakeUnit(c.askingSide == ENEMY ? ENEMY : SOLDIER, {0.0f, 0.0f, 0.5f})};
        // An enemy searches `units` and a soldier searches `enemyOnLevel`. The decoy has the
        // asker's own side and stands half a unit away, so looking in the wrong list would return
        // it and fail the row.
        level->units = c.askingSide == ENEMY ? list : decoy;
        level->enemyOnLevel = c.askingSide == ENEMY ? decoy : list;
        // The asking unit is in neither list, so it cannot be found as its own target.
        Unit& asking = MakeUnit(c.askingSide, {0.0f, 0.0f, 0.0f});
        EXPECT_EQ(level->GetNearestEnemy(&asking), c.expected < 0 ? nullptr : made[static_cast<size_t>(c.expected)]);
    }
}

TEST_F(IslandLevel, EnemiesNumberOneFewerThanTheSoldiersBetweenOneAndFifteen) {
    RowOfSpawnPoints(15);
    // Three soldiers call for 3 - 1 = 2 enemies. One soldier would give 0 and is raised to 1, and
    // twenty would give 19 and are held at 15. With no soldier at all the lower bound does not
    // apply and nobody comes.
    const std::vector<std::pair<int, size_t>> soldiersToEnemies = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {16, 15}, {20, 15}};
    for (auto [soldiers, enemies] : soldiersToEnemies) {
        SCOPED_TRACE(std::to_string(soldiers) + " soldiers");
        // Enemies still in the list count towards the target, so each row has to start from an
        // empty one.
        level->enemyOnLevel.clear();
        RunWithSoldiers(soldiers);
        LevelInternals::SpawnEnemy(*level);
        // This must stop the test on a mismatch, as the loop below reads that many entries from
        // the list.
        ASSERT_EQ(level->enemyOnLevel.size(), enemies);
        // In spawn-point order, on the ground and one unit above it, unturned, unparented.
        for (size_t i = 0; i < enemies; ++i) {
            ExpectNear(EnemyAt(i), level->spawnPoints[i] + Vec3{0.0f, 1.0f, 0.0f}, "enemy " + std::to_string(i));
            EXPECT_EQ(level->enemyOnLevel[i]->Node().Parent(), nullptr);
            EXPECT_EQ(level->enemyOnLevel[i]->Node().Name(), "Enemy(Clone)");
        }
    }
}

TEST_F(IslandLevel, SurvivingEnemiesCountAndOnlyTheShortfallSpawnsAtTheNextPoints) {
    RowOfSpawnPoints(15);
    // Three soldiers set a target of two, and the list is still empty, so both are spawned at
    // points 0 and 1.
    RunWithSoldiers(3);
    LevelInternals::SpawnEnemy(*level);
    ASSERT_EQ(level->enemyOnLevel.size(), 2u);
    // Kept to prove later that the survivor holds its place at the front of the list and is not
    // replaced.
    const Unit* first = level->enemyOnLevel[0].Get();
    // Two survive a target of two: nobody new.
    LevelInternals::SpawnEnemy(*level);
    EXPECT_EQ(level->enemyOnLevel.size(), 2u);

    // One survives a target of three: the new ones take points 1 and 2.
    level->enemyOnLevel.pop_back();
    // Four soldiers raise the target to three while one enemy is left, so two are missing. Their
    // points follow from the length of the list, which is 1, and so point 0 is not used a second
    // time.
    RunWithSoldiers(4);
    LevelInternals::SpawnEnemy(*level);
    ASSERT_EQ(level->enemyOnLevel.size(), 3u);
    EXPECT_EQ(level->enemyOnLevel[0].Get(), first);
    ExpectNear(EnemyAt(1), level->spawnPoints[1] + Vec3{0.0f, 1.0f, 0.0f});
    ExpectNear(EnemyAt(2), level->spawnPoints[2] + Vec3{0.0f, 1.0f, 0.0f});
}

// One layout of spawn points with the number of soldiers that sets how many enemies are wanted.
struct SpawnPointCase {
    std::string name;
    std::vector<Vec3> spawnPoints;
    int soldiers;
    std::vector<Vec3> expected; // where the enemies stand, in list order
    std::string logged;         // a fragment of the line that says why fewer came, or empty
};

TEST_F(IslandLevel, EnemiesSpawnOnlyAtUsableSpawnPoints) {
    const Vec3 up{0.0f, 1.0f, 0.0f};
    const Vec3 a{0.0f, 0.0f, 25.0f}, b{2.0f, 0.0f, 25.0f}, c{4.0f, 0.0f, 25.0f};
    // The ground ends at z = 30: this point is 5 units off it, that one 15.
    const Vec3 offShore{0.0f, 0.0f, 35.0f}, farOut{0.0f, 0.0f, 45.0f};
    // The third row wants two enemies from three soldiers. Its first point is 15 units from the
    // ground and is passed over, so a and b are used: a skipped point does not use up an enemy.
    // The offshore point is 5 units out, within reach, and its enemy stands on the edge at z = 30,
    // raised by one.
    const std::vector<SpawnPointCase> table = {
        {"fewer points than enemies", {a, b}, 6, {a + up, b + up}, "only 2 usable spawn points for 5 enemies"},
        {"no point at all", {}, 4, {}, "only 0 usable spawn points for 3 enemies"},
        {"a point with no ground within reach is skipped", {farOut, a, b}, 3, {a + up, b + up},
         "spawn point 0 has no walkable ground within reach"},
        {"a point near the shore is pulled onto it", {offShore}, 1, {Vec3{0.0f, 0.0f, 30.0f} + up}, ""},
        {"every point unusable", {farOut, farOut}, 2, {}, "only 0 usable spawn points for 1 enemies"},
        {"more points than needed", {a, b, c}, 3, {a + up, b + up}, ""},
    };
    for (const SpawnPointCase& t : table) {
        SCOPED_TRACE(t.name);
        level->enemyOnLevel.clear();
        level->spawnPoints = t.spawnPoints;
        RunWithSoldiers(t.soldiers);
        // A new capture for each row keeps a line logged by an earlier row from satisfying this
        // one.
        LogCapture log;
        LevelInternals::SpawnEnemy(*level);
        ASSERT_EQ(level->enemyOnLevel.size(), t.expected.size());
        for (size_t i = 0; i < t.expected.size(); ++i)
            ExpectNear(EnemyAt(i), t.expected[i], "enemy " + std::to_string(i));
        // An empty fragment means that the log is not looked at in that row, not that it has to be
        // silent.
        if (!t.logged.empty()) {
            EXPECT_TRUE(log.Contains(t.logged));
        }
    }
}

TEST_F(IslandLevel, WithoutAnEnemyTemplateNothingSpawnsAndItIsLogged) {
    // The spawn points and soldiers below would call for two enemies, so the missing template is
    // the one reason that none appear.
    manager->enemyPrefab.clear();
    RowOfSpawnPoints(3);
    RunWithSoldiers(3);
    LogCapture log;
    LevelInternals::SpawnEnemy(*level);
    EXPECT_TRUE(level->enemyOnLevel.empty());
    EXPECT_TRUE(log.Contains("no enemy template"));
}

TEST_F(IslandLevel, TheStagedPairTakesTheFirstTwoUsablePointsWhateverTheBoardHolds) {
    // No units are put on the run, a state in which the ordinary top-up would spawn nobody. The
    // staged pair comes regardless.
    RowOfSpawnPoints(5);
    std::vector<Unit*> pair = level->SpawnEnemyForVideo();
    ASSERT_EQ(pair.size(), 2u);
    ASSERT_EQ(level->enemyOnLevel.size(), 2u);
    EXPECT_EQ(level->enemyOnLevel[0].Get(), pair[0]);
    EXPECT_EQ(level->enemyOnLevel[1].Get(), pair[1]);
    ExpectNear(pair[0]->Node().Position(), level->spawnPoints[0] + Vec3{0.0f, 1.0f, 0.0f});
    ExpectNear(pair[1]->Node().Position(), level->spawnPoints[1] + Vec3{0.0f, 1.0f, 0.0f});

    // An island with one usable point gets one, and says so.
    level->spawnPoints = {{0.0f, 0.0f, 25.0f}, {0.0f, 0.0f, 80.0f}};
    LogCapture log;
    EXPECT_EQ(level->SpawnEnemyForVideo().size(), 1u);
    // The staged enemies are added to the two already listed, 2 + 1 = 3, and neither their number
    // nor their points depend on who is there.
    EXPECT_EQ(level->enemyOnLevel.size(), 3u);
    EXPECT_TRUE(log.Contains("only 1 usable spawn points for the staged pair"));
}

TEST_F(IslandLevel, RemoveUnitTakesTheLastEntryOfTheUnitFromItsSidesListAndLogsWhere) {
    Unit& worker = MakeUnit(WORKER_SIDE, {});
    Unit& soldier = MakeUnit(SOLDIER, {});
    Unit& enemy = MakeUnit(ENEMY, {});
    // The worker is listed twice, at 0 and 2, so that removing the first and removing the last
    // entry give different results.
    level->units = {worker, soldier, worker};
    level->enemyOnLevel = {enemy};
    LogCapture log;
    level->RemoveUnit(&worker);
    // The last line logged is the index that was removed. The search finds the entry at 2 before
    // the one at 0, and the second call then finds the one left at 0.
    EXPECT_EQ(log.Lines().back(), "2");
    ASSERT_EQ(level->units.size(), 2u);
    EXPECT_EQ(level->units[0].Get(), &worker);
    EXPECT_EQ(level->units[1].Get(), &soldier);
    level->RemoveUnit(&worker);
    EXPECT_EQ(log.Lines().back(), "0");
    // Twice, or someone never in the list: nothing changes.
    level->RemoveUnit(&worker);
    // An index of -1 means that the unit was not found, and a null unit is reported the same way.
    EXPECT_EQ(log.Lines().back(), "-1");
    level->RemoveUnit(nullptr);
    EXPECT_EQ(log.Lines().back(), "-1");
    ASSERT_EQ(level->units.size(), 1u);
    // An enemy leaves the enemies' list, not the run's.
    level->RemoveUnit(&enemy);
    // The index counts within the enemies' list, where the enemy is the first entry.
    EXPECT_EQ(log.Lines().back(), "0");
    EXPECT_TRUE(level->enemyOnLevel.empty());
    EXPECT_EQ(level->units.size(), 1u);
}

TEST_F(IslandLevel, TheCheckWaitsWhileAnyUnitOfTheRunIsOut) {
    Resurce& tree = MakeResource("wood", {0.0f, 0.0f, 6.0f});
    level->SetResurses({tree});
    Unit& home = MakeUnit(WORKER_SIDE, {});
    Unit& out = MakeUnit(WORKER_SIDE, {});
    home.done = true;
    level->units = {home, out};
    // With the only tree already harvested, the unit still out is all that keeps the level from
    // being complete.
    tree.isDead = true;
    LogCapture log;
    level->CheckAllUnitsHome();
    // The line appears twice when the check has to wait and once when it goes through, so the
    // count tells the two outcomes apart along with the phase.
    EXPECT_EQ(log.Count("CheckAllUnitsHome"), 2);
    EXPECT_EQ(level->CurrentPhase(), Level::Phase::Merge);
    // The last one home: every resource is harvested, so the level is complete. Enemies
    // play no part in it.
    out.done = true;
    level->enemyOnLevel = {MakeUnit(ENEMY, {})};
    // Cleared so that the two lines of the waiting check are not added to the next count.
    log.Clear();
    level->CheckAllUnitsHome();
    EXPECT_EQ(log.Count("CheckAllUnitsHome"), 1);
    EXPECT_EQ(level->CurrentPhase(), Level::Phase::Complete);
}

TEST_F(IslandLevel, TheRecordListsTheResourcesInOrderByTemplateNameWithWhatIsLeft) {
    // The two stocks differ, 5 for the tree and 4 for the rock, so that a count saved under the
    // wrong resource would be noticed.
    const Template tree{"TreePine", [](SceneNode& root) { root.AddComponent<Resurce>().countResuceTotal = 5; }};
    const Template rock{"RockSmall", [](SceneNode& root) { root.AddComponent<Resurce>().countResuceTotal = 4; }};
    Resurce& first = *scene.SpawnAs<Resurce>(rock, {3.0f, 0.0f, 12.0f}, Quat::Identity());
    Resurce& second = *scene.SpawnAs<Resurce>(tree, {-2.5f, 0.0f, 8.25f}, Quat::Identity());
    // Placed by hand, not copied: the name is the template's already.
    Resurce& third = MakeResource("wood", {1.0f, 0.0f, 20.0f});
    third.Node().SetName("TreeOak");
    // A copy of a copy carries the suffix twice.
    Resurce& fourth = MakeResource("wood", {0.0f, 0.0f, 15.0f});
    fourth.Node().SetName("TreeBirch(Clone)(Clone)");
    // The record follows the order of this list, a rock before a tree, and is not sorted by name
    // or kind.
    level->SetResurses({first, second, third, fourth});
    // The counts are changed after this frame. The rock is saved with its full 4 although the test
    // never sets its current count, so that count has been filled from the total by the time of
    // the save.
    Frames(1);
    second.countResuceCurrent = 2; // partly harvested
    third.countResuceCurrent = 0;

    level->Save(3, 1, 45.0f);
    std::optional<LevelSave> save;
    ReadWriteJson().LoadFromDisk(save, SAVE_LEVEL);
    ASSERT_TRUE(save);
    EXPECT_FALSE(DataFolder::Exists("randomLevel.json"));
    EXPECT_EQ(save->levelNumber, 3);
    EXPECT_EQ(save->levelPrefab, 1);
    EXPECT_FLOAT_EQ(save->islandRotation, 45.0f);
    // A plain island leaves the model index unset; random islands are the ones that fill it.
    EXPECT_FALSE(save->levelpref);
    // The tree started with 5 and is recorded with the 2 that are left, and the emptied one stays
    // in the record with 0 instead of being dropped. The names lose every "(Clone)" suffix,
    // however many there are.
    const std::vector<ResourceSave> expected = {{"RockSmall", 3.0f, 0.0f, 12.0f, 4},
                                                {"TreePine", -2.5f, 0.0f, 8.25f, 2},
                                                {"TreeOak", 1.0f, 0.0f, 20.0f, 0},
                                                {"TreeBirch", 0.0f, 0.0f, 15.0f, 0}};
    EXPECT_EQ(save->resourceSaves, expected);
    // The hand-made record keeps exactly its own keys.
    std::optional<std::string> text = DataFolder::Read("level.json");
    ASSERT_TRUE(text);
    // An unset index has to leave no key at all in the text, not a key with a null value.
    EXPECT_EQ(text->find("levelpref"), std::string::npos);
}

} // namespace
} // namespace dh
