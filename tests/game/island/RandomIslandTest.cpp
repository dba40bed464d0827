/*
 * Builds random islands on a real navigation mesh and checks where resources and spawn points end
 * up, then saves an island and rebuilds it from the record. Shipped templates are tried over many
 * seeds against general rules, while small made-up grounds force single outcomes such as a dropped
 * point or a lack of room. An island is spawned first and then gets either InitLevel, which
 * scatters new resources, or LoadLevel, which restores saved ones. The scene is replaced between
 * cases, so whatever is compared across scenes is copied out as plain values beforehand.
 */
#include "engine/log/Log.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/random/Random.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/island/LevelRandom.h"
#include "game/scene/IslandTemplates.h"
#include "game/scene/ResourceTemplates.h"

#include "game/island/ResurceInternals.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dh {
namespace {

constexpr Vec3 ANCHOR{0.0f, 0.0f, 20.0f};

// The reach of a thousandth of a unit means on the mesh, not merely near it, so a point that was
// never snapped to the ground fails.
bool OnMesh(const NavMesh& mesh, Vec3 p) {
    std::optional<Vec3> q = mesh.SamplePosition(p, 1e-3f);
    return q.has_value();
}

// Random islands as the scene makes them from the shipped assets, and small ones of the
// tests' own where the ground decides the outcome.
class RandomIsland : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::SetRoot(folder.Path());
        Prefs::Open(folder / "prefs.json");
        resources = ResourceTemplates::Load("resources.json");
        // The island templates are loaded with the resource templates as input, so those have to
        // be read first.
        islands = IslandTemplates::Load("islands.json", resources);
        scene.emplace();
    }

    // A shipped random template, spawned and built.
    LevelRandom& Shipped(size_t index, uint64_t seed) {
        // Seeding right before the spawn makes the island depend on the seed alone and not on what
        // was built earlier.
        Random::Seed(seed);
        LevelRandom& island = Spawn(islands.random.at(index));
        island.InitLevel();
        return island;
    }
    // This leaves the island unbuilt, so that the caller can choose between InitLevel and
    // LoadLevel.
    LevelRandom& Spawn(const Template& tpl) { return *scene->Spawn(tpl).GetComponent<LevelRandom>(); }

    // A template whose one island model is the given ground, with one tree and one rock
    // template of the shipped ones. The ground is local to the anchor and turns with the
    // model; or, `fixed`, it is the pier's and lies in the world as given, however the
    // model turns.
    Template WithGround(std::function<void(NavSurface&)> ground, int trees, int rocks, float radius = 2.0f,
                        bool fixed = false) {
        // The ground function is captured by copy because the template runs it later, after
        // WithGround has returned.
        const Template model{"TestModel", [ground, fixed](SceneNode& root) {
                                 NavMeshBuilder& builder = root.AddComponent<NavMeshBuilder>();
                                 root.AddComponent<LevelIsland>().navMeshSurface = builder;
                                 if (!fixed)
                                     ground(root.CreateChild("Ground").AddComponent<NavSurface>());
                             }};
        const Template tree = *resources.Find("TreePine");
        const Template rock = *resources.Find("RockSmall");
        // Everything is captured by value for the same reason: the returned template outlives the
        // arguments and the local templates.
        return {"TestIsland", [=](SceneNode& root) {
                    SceneNode& point = root.CreateChild("islandPoint");
                    point.SetLocalPosition(ANCHOR);
                    LevelRandom& island = root.AddComponent<LevelRandom>();
                    island.islandPoint = point;
                    island.islands = {model};
                    island.trees = {tree};
                    island.rocks = {rock};
                    island.countTrees = trees;
                    island.countRocks = rocks;
                    island.radiusForResources = radius;
                    island.radiusForEnemy = radius;
                    // One default place serves the lowest boat level. With `fixed` the ground
                    // hangs on the pier, so this place also decides where that ground lies.
                    island.pircePosByBoatLevel = {{}};
                    SceneNode& pier = root.CreateChild("pirce");
                    island.pirce = pier;
                    if (fixed)
                        ground(pier.AddComponent<NavSurface>());
                }};
    }
    // The positions are copied out, so they can still be compared after the scene that held the
    // resources has been replaced.
    static std::vector<Vec3> Places(const LevelRandom& island) {
        std::vector<Vec3> out;
        for (const Ref<Resurce>& r : island.Resurses())
            out.push_back(r->Node().Position());
        return out;
    }
    // The mesh is fetched anew on each call, because a new scene brings its own Navigation and a
    // reference kept from the old one would dangle.
    const NavMesh& Mesh() { return scene->System<Navigation>().Mesh(); }
    void Frames(int n) { FixedStepRunner(*scene).RunFrames(n); }

    test::TempDir folder;
    ResourceTemplates resources;
    IslandTemplates islands;
    // Declared last and so destroyed first, while the templates and the folder still exist.
    // Calling emplace again drops the old scene with all its nodes before the next case.
    std::optional<Scene> scene;
};

TEST_F(RandomIsland, ShippedIslandsKeepEveryRuleOverManySeeds) {
    ASSERT_GE(islands.random.size(), 2u);
    for (size_t t = 0; t < islands.random.size(); ++t)
        for (uint64_t seed = 1; seed <= 25; ++seed) {
            SCOPED_TRACE("template " + std::to_string(t) + " seed " + std::to_string(seed));
            scene.emplace();
            LevelRandom& island = Shipped(t, seed);
            Frames(1); // the resources find their standing points

            const float r = island.rotationIsland;
            EXPECT_TRUE((r >= -10.0f && r <= 10.0f) || (r >= 170.0f && r <= 190.0f)) << r;
            ASSERT_TRUE(island.levelIsland);
            EXPECT_EQ(island.levelIsland->Node().Name(),
                      island.islands.at(static_cast<size_t>(island.levelpref)).name + "(Clone)");

            // Trees first, then rocks, as many as there was room for.
            const std::vector<Ref<Resurce>>& placed = island.Resurses();
            EXPECT_GE(placed.size(), 4u);
            EXPECT_LE(placed.size(), static_cast<size_t>(island.countTrees + island.countRocks));
            // The kind follows from the index: with countTrees at 6, entries 0 to 5 must be wood
            // and the later ones stone. This holds when room runs short too, as the list is cut at
            // its end.
            for (size_t i = 0; i < placed.size(); ++i)
                EXPECT_EQ(placed[i]->ID(), static_cast<int>(i) < island.countTrees ? "wood" : "stone") << i;

            // Everything stands on the walkable ground, outside the keep-clear box, within
            // reach of the deck; every resource has room for a worker beside it.
            const std::optional<NavLocation> deck = Mesh().Nearest({0.0f, 0.0f, 0.0f}, 0.01f);
            ASSERT_TRUE(deck);
            for (const Ref<Resurce>& res : placed) {
                const Vec3 p = res->Node().Position();
                EXPECT_TRUE(OnMesh(Mesh(), p)) << p.x << ", " << p.z;
                EXPECT_FALSE(LevelRandom::InKeepClearBox(p)) << p.x << ", " << p.z;
                // Points are drawn from a rectangle of 15 by 25 round the anchor, and a snap to
                // the mesh may carry one a little past its edge, hence the added distance.
                EXPECT_LE(std::abs(p.x - ANCHOR.x), 7.5f + LevelRandom::POINT_SNAP_DISTANCE);
                EXPECT_LE(std::abs(p.z - ANCHOR.z), 12.5f + LevelRandom::POINT_SNAP_DISTANCE);
                std::optional<NavLocation> at = Mesh().Nearest(p, 0.01f);
                ASSERT_TRUE(at);
                // Being on the mesh is not enough: a resource on a separate patch would pass the
                // checks above, yet no unit could walk to it. Equal regions mean that the two
                // polygons are connected.
                EXPECT_EQ(Mesh().Region(at->polygon), Mesh().Region(deck->polygon)) << p.x << ", " << p.z;
                EXPECT_FALSE(ResurceInternals::Points(*res).empty()) << p.x << ", " << p.z;
            }
            // Enough spawn points for the largest enemy squad.
            EXPECT_GE(island.spawnPoints.size(), static_cast<size_t>(Level::MAX_ENEMIES));
            for (Vec3 p : island.spawnPoints) {
                EXPECT_TRUE(OnMesh(Mesh(), p));
                EXPECT_FALSE(LevelRandom::InKeepClearBox(p));
            }
        }
}

// At a turn of 10 degrees the 15 by 25 rectangle needs about 9.6 units of ground to each side and
// 13.6 to each end. The ground offers 15 and 20, so every drawn point already lies on it and the
// spacing of 2.5 is not disturbed by snapping.
TEST_F(RandomIsland, OnGroundCoveringTheWholeRectangleResourcesAndSpawnPointsKeepTheirSpacing) {
    // Larger than the rectangle, so that it covers it however the model is turned: no point moves.
    const Template tpl = WithGround([](NavSurface& g) { g.AddRectangle(30.0f, 40.0f); }, 6, 6, 2.5f);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        scene.emplace();
        Random::Seed(seed);
        LevelRandom& island = Spawn(tpl);
        island.InitLevel();
        const std::vector<Vec3> places = Places(island);
        // All 6 trees and 6 rocks find room, so none may be left out here.
        EXPECT_EQ(places.size(), 12u);
        // Resources and spawn points are each spaced within their own list; the distance between a
        // resource and a spawn point is not checked.
        for (const std::vector<Vec3>* points :
             {&places, static_cast<const std::vector<Vec3>*>(&island.spawnPoints)})
            for (size_t i = 0; i < points->size(); ++i)
                for (size_t j = i + 1; j < points->size(); ++j)
                    EXPECT_GE(((*points)[i] - (*points)[j]).Length(), 2.5f - 1e-4f);
        for (Vec3 p : island.spawnPoints)
            EXPECT_FALSE(LevelRandom::InKeepClearBox(p));
    }
}

struct GroundCase {
    std::string name;
    Vec3 centre; // of a 6 x 1.3 strip of ground, world space
    bool placesAnything;
};

// The strips are 1.3 deep, so the first covers z = 8.5 to 9.8 and the second z = 10.2 to 11.5, one
// on each side of the box's edge at z = 10. A point has to be tested again after its snap, since
// one drawn outside the box can be moved into it.
TEST_F(RandomIsland, APointWhoseSnapLandsInTheKeepClearBoxIsDropped) {
    // Just short of z = 10 every raw point near the strip is either in the box already or
    // snaps into it from beyond; just past z = 10 the same strip takes points.
    const std::vector<GroundCase> table = {
        {"strip inside the box", {0.0f, 0.0f, 9.15f}, false},
        {"strip beyond the box", {0.0f, 0.0f, 10.85f}, true},
    };
    for (const GroundCase& c : table) {
        SCOPED_TRACE(c.name);
        scene.emplace();
        Random::Seed(5);
        const Vec3 centre = c.centre;
        // The strip is fixed in the world, because ground that turned with the model could cross
        // the edge of the box and blur the case.
        LevelRandom& island = Spawn(
            WithGround([centre](NavSurface& g) { g.AddRectangle(6.0f, 1.3f, centre); }, 2, 0, 2.0f, true));
        island.InitLevel();
        EXPECT_EQ(!island.Resurses().empty(), c.placesAnything);
        EXPECT_EQ(!island.spawnPoints.empty(), c.placesAnything);
        for (Vec3 p : Places(island))
            EXPECT_FALSE(LevelRandom::InKeepClearBox(p));
    }
}

TEST_F(RandomIsland, WithTooLittleRoomTheRocksAtTheEndOfTheListAreLeftOut) {
    Random::Seed(2);
    // A small patch far from the box, sampled sparsely: room for a few points only.
    LevelRandom& island = Spawn(WithGround(
        [](NavSurface& g) {
            // The patch lies 8 units from the anchor, near z = 28 or, with the model turned half
            // round, near z = 12. Both are beyond the box, so the lack of room is what limits the
            // number.
            g.AddRectangle(0.4f, 0.4f, {0, 0, 8});
        },
        4, 4, 3.0f));
    LogCapture log;
    island.InitLevel();
    const std::vector<Ref<Resurce>>& placed = island.Resurses();
    ASSERT_GT(placed.size(), 0u);
    // With fewer than the 4 trees placed, no rock can have had its turn, which is why every entry
    // below must be wood.
    ASSERT_LT(placed.size(), 4u);
    for (const Ref<Resurce>& r : placed)
        EXPECT_EQ(r->ID(), "wood");
    // The total of 8 is the 4 trees and 4 rocks asked for, and the first number is the length of
    // the list that was really placed.
    EXPECT_TRUE(log.Contains("room for " + std::to_string(placed.size()) + " of 8 resources"));
}

// A generated island partly harvested and saved, as at a return to the board.
class RandomIslandSave : public RandomIsland {
protected:
    void SetUp() override {
        RandomIsland::SetUp();
        LevelRandom& island = Shipped(0, 11);
        // The frame comes before any harvesting, so that the resources are set up when units are
        // taken from them.
        Frames(1);
        const std::vector<Ref<Resurce>>& placed = island.Resurses();
        // The tests index entries 0 to 2, so a smaller island would make them read past the end.
        ASSERT_GE(placed.size(), 3u);
        // The first resource is left partly harvested and the second emptied, while the others
        // stay full, so the record holds all three states. CheckDead is what marks the emptied one
        // as harvested.
        placed[0]->ResourceExtraction(2);
        placed[1]->ResourceExtraction(placed[1]->countResuceTotal);
        placed[1]->CheckDead();
        // The prefab number 0 and the 123 degrees are passed in, but the record must show the
        // island's own rotation instead.
        island.Save(7, 0, 123.0f);
        ReadWriteJson().LoadFromDisk(record, SAVE_RANDOM_LEVEL);
        ASSERT_TRUE(record);
        // Name, rotation, places and counts are stored as values, since Rebuild destroys the scene
        // that this island lives in.
        built = island.levelIsland->Node().Name();
        rotation = island.rotationIsland;
        model = island.levelpref;
        places = Places(island);
        for (const Ref<Resurce>& r : placed)
            counts.push_back(r->countResuceCurrent);
    }
    // A new scene, as after a relaunch, rebuilding from `save`.
    LevelRandom& Rebuild(const LevelSave& save, bool& loaded) {
        // The old scene goes first, so nothing of the saved island can be found again by accident.
        // InitLevel is not called, and if LoadLevel returns false the island is therefore left
        // without a model.
        scene.emplace();
        LevelRandom& island = Spawn(islands.random.at(0));
        loaded = island.LoadLevel(save);
        Frames(1);
        return island;
    }

    std::optional<LevelSave> record;
    std::string built;
    float rotation = 0.0f;
    int model = 0;
    std::vector<Vec3> places;
    std::vector<int> counts;
};

TEST_F(RandomIslandSave, TheRecordCarriesTheIslandsOwnRotationAndModelAfterItsOwnKeys) {
    EXPECT_EQ(record->levelNumber, 7);
    EXPECT_EQ(record->levelPrefab, 0);
    EXPECT_FLOAT_EQ(record->islandRotation, rotation);
    EXPECT_EQ(record->levelpref, model);
    ASSERT_EQ(record->resourceSaves.size(), places.size());
    EXPECT_EQ(record->resourceSaves[0].countRes, counts[0]);
    // An emptied resource keeps its entry with a count of 0, so that it comes back as harvested
    // and not as a gap.
    EXPECT_EQ(record->resourceSaves[1].countRes, 0);
    EXPECT_FALSE(DataFolder::Exists("level.json"));

    std::optional<Json> json = ParseJson(*DataFolder::Read("randomLevel.json"), "randomLevel");
    ASSERT_TRUE(json);
    std::vector<std::string> keys;
    for (auto it = json->begin(); it != json->end(); ++it)
        keys.push_back(it.key());
    // The first four keys are those of a plain island's record, in the same order, and the model
    // index is added at the end.
    EXPECT_EQ(keys, (std::vector<std::string>{"levelNumber", "levelPrefab", "resourceSaves", "islandRotation",
                                              "levelpref"}));
}

TEST_F(RandomIslandSave, LoadingRebuildsTheSameIslandWithWhatWasLeft) {
    bool loaded = false;
    LevelRandom& island = Rebuild(*record, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(island.levelIsland->Node().Name(), built);
    EXPECT_FLOAT_EQ(island.rotationIsland, rotation);
    EXPECT_EQ(island.levelpref, model);
    const std::vector<Ref<Resurce>>& placed = island.Resurses();
    ASSERT_EQ(placed.size(), places.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(i);
        // The tolerance allows for the rounding of positions on their way through the model's turn
        // and the file.
        EXPECT_NEAR((placed[i]->Node().Position() - places[i]).Length(), 0.0f, 1e-4f);
        EXPECT_EQ(placed[i]->countResuceCurrent, counts[i]);
        // The record has no flag for harvested resources: a count of 0 alone must bring isDead
        // back.
        EXPECT_EQ(placed[i]->isDead, counts[i] == 0);
        // One group of pieces gone per missing unit: one left per unit left.
        EXPECT_EQ(ResurceInternals::Groups(*placed[i]).size(), static_cast<size_t>(counts[i]));
    }
    // The record has no key for spawn points, so loading has to work them out again from the
    // rebuilt ground.
    EXPECT_FALSE(island.spawnPoints.empty());
    // Saved again, it is the same record.
    island.Save(7, 0, 0.0f);
    std::optional<LevelSave> again;
    ReadWriteJson().LoadFromDisk(again, SAVE_RANDOM_LEVEL);
    // The 0 degrees passed to the second save must not appear, and the whole records are compared,
    // so a change in any compared field would show.
    EXPECT_EQ(again, record);
}

// One kind of damage, applied to a copy of the good record before it is loaded.
struct DamagedRecord {
    std::string name;
    std::function<void(LevelSave&)> damage;
    bool keepsModel;    // the saved model and rotation are used, with fresh resources
    std::string logged; // fragment of the line that says why
};

TEST_F(RandomIslandSave, ARecordThatDoesNotFitGivesFreshResourcesOrAFreshIsland) {
    // The first six rows spoil the resources and leave the model usable, so LoadLevel still
    // succeeds. The last three spoil the model index or the turn: 90 degrees lies in neither
    // range, -10 to 10 or 170 to 190, so there is nothing to build on and it returns false.
    const std::vector<DamagedRecord> table = {
        {"unknown template", [](LevelSave& s) { s.resourceSaves[2].prefabName = "Palm"; }, true,
         "saved resource Palm is no tree or rock of this island"},
        {"more than the stock", [](LevelSave& s) { s.resourceSaves[0].countRes = 999; }, true,
         "more than its stock"},
        {"off the island", [](LevelSave& s) { s.resourceSaves[1].xPos = 60.0f; }, true,
         "stands off the island"},
        {"in the keep-clear box",
         [](LevelSave& s) { s.resourceSaves[0].xPos = 0.0f, s.resourceSaves[0].zPos = 2.0f; }, true,
         "stands off the island"},
        {"a damaged entry was left out", [](LevelSave& s) { s.allResourcesRead = false; }, true,
         "damaged or no resources"},
        {"no resources", [](LevelSave& s) { s.resourceSaves.clear(); }, true, "damaged or no resources"},
        {"model beyond the list", [](LevelSave& s) { s.levelpref = 9; }, false, "names no island model"},
        {"no model", [](LevelSave& s) { s.levelpref.reset(); }, false, "names no island model"},
        {"turned a way no island faces", [](LevelSave& s) { s.islandRotation = 90.0f; }, false,
         "turned 90.000000 degrees"},
    };
    for (const DamagedRecord& c : table) {
        SCOPED_TRACE(c.name);
        // Each row starts from the undamaged record, so the damage does not add up.
        LevelSave damaged = *record;
        c.damage(damaged);
        LogCapture log;
        bool loaded = false;
        LevelRandom& island = Rebuild(damaged, loaded);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(loaded, c.keepsModel);
        if (!c.keepsModel) {
            // A refused record must leave no model and no resources, so that a fresh island can
            // still be built on the same component.
            EXPECT_FALSE(island.levelIsland);
            EXPECT_TRUE(island.Resurses().empty());
            continue;
        }
        EXPECT_EQ(island.levelIsland->Node().Name(), built);
        EXPECT_FLOAT_EQ(island.rotationIsland, rotation);
        // Scattered afresh, full, and nothing half-restored left behind.
        EXPECT_FALSE(island.Resurses().empty());
        for (const Ref<Resurce>& r : island.Resurses()) {
            EXPECT_EQ(r->countResuceCurrent, r->countResuceTotal);
            EXPECT_FALSE(r->isDead);
        }
        // Counting in the whole scene finds resources that were restored before the bad entry was
        // reached and then not removed. Rebuild has already run a frame, so those destroyed during
        // loading are gone by now.
        EXPECT_EQ(scene->FindComponents<Resurce>().size(), island.Resurses().size());
        EXPECT_FALSE(island.spawnPoints.empty());
    }
}

} // namespace
} // namespace dh
