#include "engine/log/Log.h"
#include "engine/storage/WriteFaults.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSave.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/UnitsSave.h"
#include "game/island/Level.h"
#include "game/units/Unit.h"

#include "game/ui/ScreenFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dh {
namespace {

// Stories of a player who quits, or whose game is killed, and comes back: each is played
// through the real scene and a relaunch over the same data folder.
class Relaunches : public test::ScreenFixture {
protected:
    static constexpr float RUN_LIMIT = 60.0f; // seconds; a first-level run takes about ten

    // One resource as the player could tell it apart: where it stands, what it is and
    // how much is left on it.
    struct Stock {
        std::string name;
        Vec3 at;
        int left;
        bool dead;
        bool operator==(const Stock&) const = default;
    };
    static std::vector<Stock> IslandStock() {
        std::vector<Stock> out;
        for (const Ref<Resurce>& resurce : Level::Instance()->Resurses())
            out.push_back({resurce->Node().Name(), resurce->Node().Position(), resurce->countResuceCurrent,
                           resurce->isDead});
        return out;
    }
    static std::optional<LevelSave> Record(std::string_view name) {
        std::optional<LevelSave> save;
        ReadWriteJson().LoadFromDisk(save, name);
        return save;
    }
    static std::vector<std::string> BoardUnits() {
        std::vector<std::string> out;
        for (const auto& [index, unit] : Board().GetUnitsOnGrid())
            out.push_back(std::to_string(index) + ":" + unit->id + ":" + std::to_string(unit->level));
        return out;
    }
    bool Decided() const { return WindowShown("LevelCompleteWindow") || WindowShown("RestartWindow"); }
    // Start pressed; true when the crew came back to the board or the level was decided.
    bool PlayARun() {
        Press("StartButton");
        return RunUntil([this] { return WindowShown("MergeWindow") || Decided(); }, RUN_LIMIT);
    }
    // A level-0 game past the tutorial with money for a few woodcutters, bought; then an
    // island with nothing left on it, so the next run completes the level at once.
    void ReachTheCompleteWindowOfLevelZero() {
        Store(PREF_TUT_STEP, TutorialManager::STEP_COUNT);
        Store(PREF_MONEY, 30);
        Launch();
        WaitForTheBoat();
        Press("BuyUnit1");
        Press("BuyUnit1");
        ASSERT_EQ(Board().GetAllUnits().size(), 3u);
        for (const Ref<Resurce>& resurce : Level::Instance()->Resurses())
            resurce->Dead();
        ASSERT_TRUE(PlayARun());
        ASSERT_TRUE(WindowShown("LevelCompleteWindow"));
    }
};

TEST_F(Relaunches, AnIslandRelaunchedBeforeItsFirstRunComesBackWithItsWholeStock) {
    struct Case {
        const char* what;
        int level;
        std::string_view record;
    };
    const Case cases[] = {
        {"a hand-made island", 0, SAVE_LEVEL},
        {"a random island", 45, SAVE_RANDOM_LEVEL}, // past the forty hand-made islands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Uninstall();
        Store(PREF_LEVEL, c.level);
        Store(PREF_TUT_STEP, TutorialManager::STEP_COUNT);
        Launch();
        Frames(1);
        const std::vector<Stock> first = IslandStock();
        ASSERT_FALSE(first.empty());
        std::optional<LevelSave> record = Record(c.record);
        ASSERT_TRUE(record);
        ASSERT_EQ(record->resourceSaves.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i) {
            EXPECT_GT(first[i].left, 0);
            EXPECT_EQ(record->resourceSaves[i].countRes, first[i].left) << first[i].name;
        }

        // Quit and come back, again and again: the same island, nothing harvested.
        for (int relaunch = 0; relaunch < 3; ++relaunch) {
            Relaunch();
            Frames(1);
            EXPECT_EQ(IslandStock(), first);
        }
        // Start is a run, not a free level.
        WaitForTheBoat();
        Press("StartButton");
        Frames(2);
        EXPECT_FALSE(WindowShown("LevelCompleteWindow"));
        EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), c.level);
    }
}

TEST_F(Relaunches, LeavingTheCompleteWindowAnyWayMovesOnWithTheSalePaidOnce) {
    enum class Leave { Continue, Quit, Kill };
    struct Case {
        const char* what;
        Leave leave;
    };
    const Case cases[] = {
        {"continue pressed", Leave::Continue},
        {"quit on the window", Leave::Quit},
        {"killed on the window", Leave::Kill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Uninstall();
        LogCapture log;
        ReachTheCompleteWindowOfLevelZero();
        const int paid = Money().totalMoney;
        switch (c.leave) {
        case Leave::Continue:
            Press("CompleteButton");
            Frames(1);
            break;
        case Leave::Quit:
            Relaunch();
            break;
        case Leave::Kill:
            KillAndLaunch();
            break;
        }
        EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 1);
        EXPECT_EQ(Level::Instance()->Node().Name(), "Level1(Clone)");
        EXPECT_EQ(Money().totalMoney, paid);
        // The next level starts with the starter alone; the sold crew stays sold.
        EXPECT_EQ(Board().GetAllUnits().size(), 1u);

        // And it stays so on the next launch, with the next level's board and island.
        WaitForTheBoat();
        const std::vector<std::string> board = BoardUnits();
        Relaunch();
        EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 1);
        EXPECT_EQ(BoardUnits(), board);
        EXPECT_EQ(Money().totalMoney, paid);
        EXPECT_EQ(log.Count("FinishLevel\nlevel number\n0\n"), 1);
    }
}

// Every file of the data folder, hidden ones (the write-ahead record, temporary files)
// included: what a kill leaves behind.
std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>()};
    }
    return files;
}

// The analytics service's lines telling that `level` was won.
int WinsReported(const std::filesystem::path& folder, int level) {
    std::ifstream in(folder / "analytics.jsonl");
    const std::string won =
        R"("event":"game finished","won":true,"score":100.0,"level":")" + std::to_string(level) + "\"";
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.find(won) != std::string::npos;
    return count;
}

TEST_F(Relaunches, AKillAtAnyWriteOfTheLastRunReportsTheLevelWonOnceWhateverIsPlayedAgain) {
    struct KillPoint {
        uint64_t step;
        std::map<std::string, std::string> files;
    };
    // A crew bought and an island left bare: the next run wins the level.
    auto clearTheIsland = [this] {
        for (const Ref<Resurce>& resurce : Level::Instance()->Resurses())
            resurce->Dead();
        ASSERT_TRUE(PlayARun());
        ASSERT_TRUE(WindowShown("LevelCompleteWindow"));
    };
    Store(PREF_TUT_STEP, TutorialManager::STEP_COUNT);
    Store(PREF_MONEY, 30);
    Launch();
    WaitForTheBoat();
    Press("BuyUnit1");
    Frames(1);
    std::vector<KillPoint> points;
    WriteFaults::Clear();
    WriteFaults::Watch([&](uint64_t step, WriteStepKind, const std::filesystem::path&) {
        points.push_back({step, FolderFiles(folder.Path())});
    });
    clearTheIsland();
    WriteFaults::Watch({});
    WriteFaults::Clear();
    ASSERT_EQ(WinsReported(folder.Path(), 0), 1);
    ASSERT_FALSE(points.empty());

    for (const KillPoint& point : points) {
        SCOPED_TRACE("killed at step " + std::to_string(point.step));
        scene.reset();
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        for (const auto& [name, contents] : point.files)
            folder.Put(name, contents);
        KillAndLaunch();
        if (Prefs::GetInt(PREF_LEVEL) == 0) {
            // Before the win: the player clears the island again, and the win is told then.
            WaitForTheBoat();
            clearTheIsland();
            Press("CompleteButton");
            Frames(1);
        }
        EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 1);
        EXPECT_EQ(WinsReported(folder.Path(), 0), 1);
    }
}

TEST_F(Relaunches, TheCrewSoldAtTheEndOfALevelDoesNotComeBackOnTheNext) {
    ReachTheCompleteWindowOfLevelZero();
    Press("CompleteButton");
    Frames(1);
    ASSERT_EQ(Level::Instance()->Node().Name(), "Level1(Clone)");
    // Level 1 has started and is left before anything is bought: its board is the
    // starter, not the crew of level 0 that was sold.
    const std::vector<std::string> starter = BoardUnits();
    ASSERT_EQ(starter.size(), 1u);
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "quit");
        if (killed)
            KillAndLaunch();
        else
            Relaunch();
        EXPECT_TRUE(LevelManager::Instance()->NeedLoadLevelFromSave());
        EXPECT_EQ(BoardUnits(), starter);
    }
}

TEST_F(Relaunches, FelledTreesStayFelledWhenAHandMadeLevelIsRelaunched) {
    Store(PREF_TUT_STEP, TutorialManager::STEP_COUNT);
    Launch();
    WaitForTheBoat();
    ASSERT_TRUE(PlayARun());
    ASSERT_TRUE(WindowShown("MergeWindow"));
    const std::vector<Stock> left = IslandStock();
    int harvested = 0;
    for (const Ref<Resurce>& resurce : Level::Instance()->Resurses())
        harvested += resurce->countResuceTotal - resurce->countResuceCurrent;
    ASSERT_GT(harvested, 0);

    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "quit");
        if (killed)
            KillAndLaunch();
        else
            Relaunch();
        EXPECT_EQ(IslandStock(), left);
    }
}

TEST_F(Relaunches, LeavingDuringARunNeitherRepaysNorLosesWhatWasSold) {
    // What was felled and what it was paid stay in step: the wood gone from the island,
    // at its price, is the money earned.
    const auto stockLeft = [] {
        int left = 0;
        for (const Ref<Resurce>& resurce : Level::Instance()->Resurses())
            left += resurce->countResuceCurrent;
        return left;
    };
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "quit");
        Uninstall();
        Store(PREF_TUT_STEP, TutorialManager::STEP_COUNT);
        Launch();
        WaitForTheBoat();
        const int whole = stockLeft();
        Press("StartButton");
        // Left in the frame the first load is sold.
        ASSERT_TRUE(RunUntil([] { return Money().totalMoney > 0; }, RUN_LIMIT));
        if (killed)
            KillAndLaunch();
        else
            Relaunch();
        EXPECT_GT(Money().totalMoney, 0);
        EXPECT_EQ((whole - stockLeft()) * Money().resurceData->GetPrice("wood").value_or(0),
                  Money().totalMoney);
    }
}

// The record of a hand-made island is trusted only where it names a resource of the
// island truly: by its template's name, at its place, with no more than its stock.
TEST_F(Relaunches, AHandMadeIslandTakesFromItsRecordOnlyWhatFitsItsResources) {
    // Level 0 has three pines of 8: at (-3, 12.5), (3, 13) and (0, 17).
    struct Case {
        const char* what;
        std::string entries;
        std::vector<int> left; // per pine, in the island's order
    };
    const auto entry = [](const char* name, float x, float z, int count) {
        return std::string(R"({"prefabName":")") + name + R"(","xPos":)" + std::to_string(x) +
               R"(,"yPos":0.0,"zPos":)" + std::to_string(z) + R"(,"countRes":)" + std::to_string(count) + "}";
    };
    const Case cases[] = {
        {"every pine named",
         entry("TreePine", -3, 12.5f, 3) + "," + entry("TreePine", 3, 13, 8) + "," +
             entry("TreePine", 0, 17, 0),
         {3, 8, 0}},
        {"listed out of order",
         entry("TreePine", 0, 17, 1) + "," + entry("TreePine", -3, 12.5f, 2),
         {2, 8, 1}},
        {"another kind at a pine's place", entry("TreeOak", -3, 12.5f, 1), {8, 8, 8}},
        {"a pine somewhere else", entry("TreePine", -3, 14, 1), {8, 8, 8}},
        {"more than a pine holds", entry("TreePine", 3, 13, 99), {8, 8, 8}},
        {"a damaged count below nothing", entry("TreePine", 3, 13, -4), {8, 8, 8}},
        {"one pine named twice",
         entry("TreePine", -3, 12.5f, 5) + "," + entry("TreePine", -3, 12.5f, 1),
         {5, 8, 8}},
        {"no resources at all", "", {8, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Uninstall();
        Store(PREF_TUT_STEP, TutorialManager::STEP_COUNT);
        folder.Put("level.json", R"({"levelNumber":0,"levelPrefab":0,"resourceSaves":[)" + c.entries +
                                     R"(],"islandRotation":0.0})");
        Launch();
        std::vector<int> left;
        for (const Stock& s : IslandStock()) {
            left.push_back(s.left);
            EXPECT_EQ(s.dead, s.left == 0) << s.name;
        }
        EXPECT_EQ(left, c.left);
    }
}

} // namespace
} // namespace dh
