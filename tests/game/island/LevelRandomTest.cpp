/*
 * Checks how a random island is assembled, how its pier follows the boat and what it saves, with
 * two bare island models so that no real ground is needed. Each test gets its own data folder and
 * prefs file, builds an island through Make and then calls InitLevel, because the later calls work
 * on the model spawned there. The boat level travels through prefs: a test writes PREF_BOAT first
 * and then makes the call that places the pier.
 */
#include "game/island/LevelRandom.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dh {
namespace {

// A random island as the scene builds one: a pier directly under the level node, a
// merge floor, two island models and a pier place for each of three boats.
class LevelRandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::SetRoot(folder.Path());
        Prefs::Open(folder / "prefs.json");
        // A fixed seed makes the turns and model choices repeat from run to run.
        Random::Seed(3);
    }

    LevelRandom& Make() {
        SceneNode& node = scene.CreateNode("RandomIsland");
        LevelRandom& island = node.AddComponent<LevelRandom>();
        SceneNode& point = node.CreateChild("islandPoint");
        point.SetLocalPosition({0.0f, 0.0f, 20.0f});
        island.islandPoint = Ref<SceneNode>(point);
        island.pirce = Ref<SceneNode>(node.CreateChild("pirce"));
        island.mergeFlor = Ref<SceneNode>(node.CreateChild("mergeFlor"));
        // The floor's height of -1 differs from the model's, so a floor that lost its world
        // position on being reparented would show.
        island.mergeFlor->SetLocalPosition({0.0f, -1.0f, 0.0f});
        auto model = [](SceneNode& root) { root.AddComponent<LevelIsland>(); };
        island.islands = {{"IslandA", model}, {"IslandB", model}};
        // The boat level is the index here: level 1 gives z = 5, level 2 gives z = 6, and level 9
        // lies past the end.
        island.pircePosByBoatLevel = {{0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 6.0f}};
        return island;
    }

    test::TempDir folder;
    Scene scene;
};

TEST_F(LevelRandomTest, InitLevelTurnsOneOfTwoWaysAndPlacesThePierForTheBoat) {
    Prefs::SetInt(PREF_BOAT, 1);
    // The islands pile up in one scene while the random sequence runs on, so the thirty builds
    // differ from one another.
    for (int build = 0; build < 30; ++build) {
        LevelRandom& island = Make();
        island.InitLevel();
        float r = island.rotationIsland;
        EXPECT_TRUE((r >= -10.0f && r <= 10.0f) || (r >= 170.0f && r <= 190.0f)) << r;
        ASSERT_TRUE(island.levelIsland);
        SceneNode& model = island.levelIsland->Node();
        EXPECT_EQ(model.Name(), std::string(island.levelpref == 0 ? "IslandA" : "IslandB") + "(Clone)");
        EXPECT_EQ(model.Parent(), &island.Node());
        EXPECT_NEAR(model.Position().z, 20.0f, 1e-4f);
        // Pier and floor now ride on the model, where they stood in the world.
        EXPECT_EQ(island.pirce->Parent(), &model);
        EXPECT_EQ(island.mergeFlor->Parent(), &model);
        EXPECT_NEAR(island.pirce->Position().z, 5.0f, 1e-4f);
        EXPECT_NEAR(island.mergeFlor->Position().y, -1.0f, 1e-4f);
    }
}

TEST_F(LevelRandomTest, BuyingABoatMovesThePierAndNotTheFloor) {
    LevelRandom& island = Make();
    island.InitLevel();
    Vec3 floor = island.mergeFlor->Position();
    Prefs::SetInt(PREF_BOAT, 2);
    island.SetPircePosition();
    EXPECT_NEAR(island.pirce->Position().z, 6.0f, 1e-4f);
    EXPECT_EQ(island.pirce->Parent(), &island.levelIsland->Node());
    EXPECT_NEAR((island.mergeFlor->Position() - floor).Length(), 0.0f, 1e-4f);
    // A boat beyond the authored places leaves the pier where it is.
    Prefs::SetInt(PREF_BOAT, 9);
    island.SetPircePosition();
    EXPECT_NEAR(island.pirce->Position().z, 6.0f, 1e-4f);
}

TEST_F(LevelRandomTest, SavesUnderItsOwnNameWithItsOwnRotation) {
    LevelRandom& island = Make();
    island.InitLevel();
    // The 99 degrees passed in are a decoy: the record has to carry rotationIsland, which lies
    // within 10 degrees of 0 or 180.
    island.Save(5, 2, 99.0f);
    EXPECT_FALSE(DataFolder::Exists("level.json"));
    std::optional<LevelSave> save;
    ReadWriteJson().LoadFromDisk(save, SAVE_RANDOM_LEVEL);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->levelNumber, 5);
    EXPECT_EQ(save->levelPrefab, 2);
    EXPECT_FLOAT_EQ(save->islandRotation, island.rotationIsland);
}

} // namespace
} // namespace dh
