#include "engine/storage/DataFolder.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/capture/MoneyForVideo.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSave.h"
#include "game/flow/ReadWriteJson.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/UnitsSave.h"
#include "game/island/EnemyScript.h"
#include "game/island/Level.h"
#include "game/scene/CaptureScene.h"
#include "game/ui/TutorialManager.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dh {
namespace {

// The scene for recording video, on the data folder of a fresh install or of a player
// well into the game.
class CaptureMode : public test::GameFixture {
protected:
    void LaunchCapture() { LaunchScene(BuildCaptureScene); }

    // A player on the fourth level with the first boat, money, tutorial progress, a saved
    // board, a saved island and a random island on record.
    void UsePlayersFolder() {
        for (auto [key, value] : {std::pair{PREF_MONEY, 500},
                                  {PREF_LEVEL, 3},
                                  {PREF_PREVIOUS_LEVEL, 1},
                                  {PREF_BOAT, 0},
                                  {PREF_UPGRADE, 4},
                                  {PREF_TUT_STEP, 2}})
            Prefs::SetInt(key, value);
        Prefs::Save();
        UnitsSave board;
        board.mergePanelUnits = {{0, "1", 2}, {1, "2", 0}};
        ReadWriteJson().WriteToDisk(board, SAVE_UNITS);
        LevelSave island;
        island.levelNumber = 3;
        island.levelPrefab = 3;
        ReadWriteJson().WriteToDisk(island, SAVE_LEVEL);
        ReadWriteJson().WriteToDisk(island, SAVE_RANDOM_LEVEL);
    }

    static MergeManager& Board() { return *MergeManager::Instance(); }
    static int Balance() { return MoneyManager::Instance()->totalMoney; }
    bool Shown(std::string_view name) const { return scene->FindNode(name)->ActiveSelf(); }
    bool Visible(std::string_view name) const { return scene->FindNode(name)->ActiveInHierarchy(); }
    Button& ButtonNamed(std::string_view name) const {
        return *scene->FindNode(name)->GetComponent<Button>();
    }
    static std::optional<UnitsSave> SavedBoard() {
        std::optional<UnitsSave> save;
        ReadWriteJson().LoadFromDisk(save, SAVE_UNITS);
        return save;
    }
};

TEST_F(CaptureMode, EveryLoadStartsOnTheSecondLevelWithTheSecondBoatAnEmptyDeckAndTheGrantOnce) {
    for (bool used : {false, true}) {
        SCOPED_TRACE(used ? "a player's folder" : "a fresh folder");
        if (used)
            UsePlayersFolder();
        LaunchCapture();
        // The reset took effect before the level manager and the board read anything.
        EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 1);
        EXPECT_EQ(Prefs::GetInt(PREF_BOAT), 1);
        EXPECT_EQ(Prefs::GetInt(PREF_SHOW_MINER_BUTTON), 1);
        for (std::string_view gone : {PREF_PREVIOUS_LEVEL, PREF_TUT_STEP})
            EXPECT_FALSE(Prefs::HasKey(gone)) << gone;
        EXPECT_EQ(LevelManager::Instance()->currentLevel, 1);
        EXPECT_EQ(LevelManager::Instance()->randomLevleNum, -1);
        EXPECT_FALSE(DataFolder::Exists(ReadWriteJson().FileName(SAVE_RANDOM_LEVEL)));
        EXPECT_EQ(Board().CurrentBoat()->Level(), 1);
        EXPECT_TRUE(Board().GetAllUnits().empty());
        std::optional<UnitsSave> saved = SavedBoard();
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->mergePanelUnits.empty());
        EXPECT_EQ(TutorialManager::Instance(), nullptr);
        // The money manager loads first, the grant adds to it: once.
        EXPECT_EQ(Balance(), MoneyForVideo::MONEY);
        EXPECT_EQ(Prefs::GetInt(PREF_MONEY), MoneyForVideo::MONEY);
        // Every unlocked unit button is up from the start, before the board window is.
        EXPECT_TRUE(Shown("BuyUnit1"));
        EXPECT_TRUE(Shown("BuyUnit2"));
        EXPECT_FALSE(Shown("BuyUnit3"));
        EXPECT_FALSE(Shown("BuyUnit4"));

        // From the first frame the deck is wide open.
        Frames(1);
        EXPECT_EQ(Board().CurrentBoat()->upgradeStep,
                  static_cast<int>(Board().CurrentBoat()->GridItems().size()));
        Seconds(1.6f);
        EXPECT_TRUE(Visible("BuyUnit1"));
        EXPECT_TRUE(Visible("BuyUnit2"));
        EXPECT_TRUE(ButtonNamed("BuyUnit2").IsClickable());
        EXPECT_TRUE(Board().GetAllUnits().empty());
        EXPECT_EQ(Balance(), MoneyForVideo::MONEY);

        // The scene loaded again (a restart, the next level): the same prepared state.
        scene->ReloadActive();
        Frames(1);
        EXPECT_EQ(scene->LoadCount(), 2);
        EXPECT_EQ(Balance(), MoneyForVideo::MONEY);
        EXPECT_EQ(Prefs::GetInt(PREF_LEVEL), 1);
    }
}

TEST_F(CaptureMode, ANewBoatHasEveryCellOpenByTheNextFrameAndOnlyTheBoatIsPaidFor) {
    LaunchCapture();
    Seconds(1.6f);
    const int before = Balance();
    Board().BuyNewBoat();
    const Boat& boat = *Board().CurrentBoat();
    ASSERT_EQ(boat.Level(), 2);
    EXPECT_EQ(Balance(), before - boat.Price());
    Frames(1);
    EXPECT_EQ(Board().CurrentBoat()->upgradeStep,
              static_cast<int>(Board().CurrentBoat()->GridItems().size()));
    EXPECT_EQ(Balance(), before - boat.Price());
}

TEST_F(CaptureMode, TheOnScreenButtonStagesThePairAndThenWeakensIt) {
    LaunchCapture();
    Seconds(1.6f);
    Button& button = ButtonNamed("SpawnEnemyButton");
    ASSERT_TRUE(button.IsClickable());
    Click(button);
    EnemyScript& encounter = *scene->FindComponent<EnemyScript>();
    ASSERT_EQ(Level::Instance()->enemyOnLevel.size(), 2u);
    ASSERT_EQ(encounter.enemies.size(), 2u);
    for (const Ref<Unit>& enemy : encounter.enemies)
        EXPECT_EQ(enemy->Damage(), EnemyScript::SPAWN_DAMAGE);
    Click(button);
    EXPECT_EQ(Level::Instance()->enemyOnLevel.size(), 2u);
    for (const Ref<Unit>& enemy : encounter.enemies)
        EXPECT_EQ(enemy->Damage(), EnemyScript::DECREASED_DAMAGE);
}

} // namespace
} // namespace dh
