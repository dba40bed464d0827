#include "game/flow/LevelManager.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/island/Level.h"
#include "game/island/LevelRandom.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace dh {
namespace {

constexpr int HAND_MADE = 3;
constexpr int RANDOM = 4;

// A scene of one level manager with three hand-made islands and four random ones, over
// a fresh data folder and preference file. Each island template is just its Level.
class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder::SetRoot(folder.Path());
        Prefs::Open(folder / "prefs.json");
        Random::Seed(7);
    }

    // A launch of the app: a new scene loaded from scratch.
    void Launch() {
        scene.emplace();
        scene->RegisterBuilder("Game", [](Scene& s) {
            LevelManager& manager = s.CreateNode("LevelManager").AddComponent<LevelManager>();
            for (int i = 0; i < HAND_MADE; ++i)
                manager.levelsPrefabs.push_back(
                    {"Island" + std::to_string(i), [](SceneNode& root) { root.AddComponent<Level>(); }});
            for (int i = 0; i < RANDOM; ++i)
                manager.randomLevles.push_back({"Random" + std::to_string(i),
                                                [](SceneNode& root) { root.AddComponent<LevelRandom>(); }});
            manager.islandRotation = 30.0f;
        });
        scene->Load("Game");
    }
    // Steps one frame, which is when a requested reload happens.
    void Frame() { FixedStepRunner(*scene).RunFrames(1); }

    static LevelManager& Manager() { return *LevelManager::Instance(); }
    static std::string IslandName() { return Level::Instance() ? Level::Instance()->Node().Name() : "none"; }
    static std::optional<LevelSave> ReadSave(std::string_view name) {
        std::optional<LevelSave> save;
        ReadWriteJson().LoadFromDisk(save, name);
        return save;
    }
    static void WriteLevelFile(int levelNumber) {
        LevelSave save;
        save.levelNumber = levelNumber;
        ReadWriteJson().WriteToDisk(save, SAVE_LEVEL);
    }

    test::TempDir folder;
    std::optional<Scene> scene;
};

TEST_F(LevelManagerTest, FirstLaunchBuildsHandMadeIslandZeroAndCompletionCountsIt) {
    Launch();
    EXPECT_EQ(IslandName(), "Island0(Clone)");
    EXPECT_EQ(Manager().currentLevel, 0);
    EXPECT_EQ(Manager().levelNumber, 0);
    EXPECT_EQ(Manager().levelPrefab, 0);
    EXPECT_EQ(Manager().randomLevleNum, -1);
    EXPECT_FALSE(Manager().NeedLoadLevelFromSave());
    // Once the scene has started, the island record of the level being played is written.
    EXPECT_FALSE(ReadSave(SAVE_LEVEL));
    Frame();
    std::optional<LevelSave> written = ReadSave(SAVE_LEVEL);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->levelNumber, 0);
    EXPECT_EQ(written->levelPrefab, 0);
    EXPECT_FLOAT_EQ(written->islandRotation, 30.0f);

    Manager().FinishLevel();
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 1);
    EXPECT_FALSE(Prefs::HasKey(PREF_PREVIOUS_LEVEL));
    // Flushed: a relaunch that reopens the file sees the new level.
    Prefs::Open(folder / "prefs.json");
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 1);

    // The reload happens at the end of the frame and builds the next island.
    EXPECT_EQ(scene->LoadCount(), 1);
    Frame();
    EXPECT_EQ(scene->LoadCount(), 2);
    EXPECT_EQ(IslandName(), "Island1(Clone)");
    // The file read named the finished level: a fresh board, and the file now names level 1.
    EXPECT_FALSE(Manager().NeedLoadLevelFromSave());
    Frame();
    EXPECT_EQ(ReadSave(SAVE_LEVEL)->levelNumber, 1);
}

TEST_F(LevelManagerTest, PastTheHandMadeIslandsEveryLevelIsRandom) {
    Prefs::SetInt(PREF_LEVEL, HAND_MADE);
    // A record naming this very level is not read on a random level.
    WriteLevelFile(HAND_MADE);
    Launch();
    int drawn = Manager().randomLevleNum;
    ASSERT_GE(drawn, 0);
    ASSERT_LT(drawn, RANDOM);
    EXPECT_EQ(Manager().levelPrefab, drawn);
    EXPECT_EQ(IslandName(), "Random" + std::to_string(drawn) + "(Clone)");
    EXPECT_NE(dynamic_cast<LevelRandom*>(Level::Instance()), nullptr);
    EXPECT_FALSE(Manager().levelSave);
    EXPECT_FALSE(Manager().NeedLoadLevelFromSave());
    // A random island saves itself once started, as a hand-made one does, under its own name.
    Frame();
    std::optional<LevelSave> own = ReadSave(SAVE_RANDOM_LEVEL);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->levelNumber, HAND_MADE);
    EXPECT_EQ(own->levelPrefab, drawn);

    Manager().FinishLevel();
    EXPECT_EQ(Prefs::GetInt(PREF_PREVIOUS_LEVEL), drawn);
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), HAND_MADE + 1);
}

TEST_F(LevelManagerTest, ARandomLevelDrawsAfreshUnlessItsOwnRecordNamesIt) {
    Prefs::SetInt(PREF_LEVEL, 10);
    Launch();
    std::set<int> drawn;
    for (int restart = 0; restart < 40; ++restart) {
        drawn.insert(Manager().randomLevleNum);
        // Without the island's record every start-up is a new draw.
        Frame();
        DataFolder::Delete("randomLevel.json");
        Manager().Restart();
        Frame();
    }
    EXPECT_EQ(drawn.size(), static_cast<size_t>(RANDOM));
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 10);

    // With it, a restart rebuilds the same template and the board resumes.
    int current = Manager().randomLevleNum;
    for (int restart = 0; restart < 5; ++restart) {
        Manager().Restart();
        Frame();
        EXPECT_EQ(Manager().randomLevleNum, current);
        EXPECT_TRUE(Manager().NeedLoadLevelFromSave());
    }
    // A record of the level before draws afresh and does not resume the board.
    Frame();
    LevelSave older;
    older.levelNumber = 9;
    older.levelPrefab = current;
    ReadWriteJson().WriteToDisk(older, SAVE_RANDOM_LEVEL);
    Manager().Restart();
    Frame();
    EXPECT_FALSE(Manager().NeedLoadLevelFromSave());
    Frame();
    EXPECT_EQ(ReadSave(SAVE_RANDOM_LEVEL)->levelNumber, 10);
}

TEST_F(LevelManagerTest, ARelaunchOfAHandMadeLevelResumesAndTheFirstStartAfterCompletionDoesNot) {
    // Level 1 was just completed: the file still names it, level 2 starts fresh.
    Prefs::SetInt(PREF_LEVEL, 2);
    WriteLevelFile(1);
    Launch();
    EXPECT_EQ(IslandName(), "Island2(Clone)");
    ASSERT_TRUE(Manager().levelSave);
    EXPECT_EQ(Manager().levelSave->levelNumber, 1);
    EXPECT_FALSE(Manager().NeedLoadLevelFromSave());
    Frame();
    EXPECT_EQ(ReadSave(SAVE_LEVEL)->levelNumber, 2);

    // The app is closed and opened again: same level, and this time the board resumes.
    Launch();
    EXPECT_EQ(IslandName(), "Island2(Clone)");
    EXPECT_TRUE(Manager().NeedLoadLevelFromSave());

    // A restart after a loss and the level buttons reload without changing anything.
    Manager().Restart();
    Frame();
    EXPECT_TRUE(Manager().NeedLoadLevelFromSave());
    Manager().GoToNextLevel();
    Frame();
    EXPECT_EQ(scene->LoadCount(), 3);
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 2);
    EXPECT_TRUE(Manager().NeedLoadLevelFromSave());
}

TEST_F(LevelManagerTest, ABadLevelFileMeansNoResumeAndIsRewritten) {
    const std::vector<std::pair<const char*, std::string>> table = {
        {"empty", ""},
        {"not JSON", "level two"},
        {"truncated", R"({"levelNumber":2,"levelPref)"},
        {"an array", "[2]"},
        {"level number a string", R"({"levelNumber":"2","levelPrefab":2})"},
        {"negative level number", R"({"levelNumber":-2})"},
        {"rotation not a number", R"({"levelNumber":2,"islandRotation":"x"})"},
    };
    Prefs::SetInt(PREF_LEVEL, 2);
    for (const auto& [what, contents] : table) {
        SCOPED_TRACE(what);
        folder.Put("level.json", contents);
        Launch();
        EXPECT_EQ(IslandName(), "Island2(Clone)");
        EXPECT_FALSE(Manager().levelSave);
        EXPECT_FALSE(Manager().NeedLoadLevelFromSave());
        Frame();
        std::optional<LevelSave> rewritten = ReadSave(SAVE_LEVEL);
        ASSERT_TRUE(rewritten);
        EXPECT_EQ(rewritten->levelNumber, 2);
    }
}

TEST_F(LevelManagerTest, ANegativeStoredLevelPlaysTheFirstLevel) {
    Prefs::SetInt(PREF_LEVEL, -5);
    LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains("negative"));
    EXPECT_EQ(IslandName(), "Island0(Clone)");
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 0);
    Manager().FinishLevel();
    EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 1);
}

TEST_F(LevelManagerTest, SaveLevelWritesTheIslandForTheStoredLevelNumber) {
    Prefs::SetInt(PREF_LEVEL, 1);
    Launch();
    // Capture mode, say, changed the key since start-up: the save follows the key.
    Prefs::SetInt(PREF_LEVEL, 2);
    Manager().SaveLevel();
    std::optional<LevelSave> written = ReadSave(SAVE_LEVEL);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->levelNumber, 2);
    EXPECT_EQ(written->levelPrefab, 1);
    EXPECT_FLOAT_EQ(written->islandRotation, 30.0f);
}

TEST_F(LevelManagerTest, EnemyPrefabIsAFreshPickOnEveryRead) {
    Launch();
    EXPECT_FALSE(Manager().EnemyPrefab());
    Manager().enemyPrefab = {{"Pirate", [](SceneNode&) {}}, {"Brute", [](SceneNode&) {}}};
    std::set<std::string> seen;
    for (int read = 0; read < 50; ++read)
        seen.insert(Manager().EnemyPrefab().name);
    EXPECT_EQ(seen, (std::set<std::string>{"Pirate", "Brute"}));
}

TEST_F(LevelManagerTest, NoRandomIslandLeftIsLoggedNotACrash) {
    scene.emplace();
    scene->RegisterBuilder("Game",
                           [](Scene& s) { s.CreateNode("LevelManager").AddComponent<LevelManager>(); });
    LogCapture log;
    scene->Load("Game");
    EXPECT_TRUE(log.Contains("no random island"));
    EXPECT_EQ(Manager().randomLevleNum, -1);
}

} // namespace
} // namespace dh
