#include "game/island/EnemyScript.h"
#include "engine/log/Log.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Scene.h"
#include "game/board/MergeManager.h"
#include "game/flow/SaveKeys.h"
#include "game/island/Level.h"
#include "game/ui/MainUI.h"

#include "engine/storage/Json.h"
#include "game/scene/StateDump.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace dh {
namespace {

// The staged encounter on the first island of the real game.
class StagedEncounter : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Room on the first boat for the starter and three soldiers.
        Prefs::SetInt(PREF_UPGRADE, 6);
        Prefs::Save();
        LaunchWithoutTutorial();
        ASSERT_TRUE(RunUntil([] { return DumpState()["mergePhaseOpen"].get<bool>(); }, 3.0f));
        encounter = &scene->CreateNode("Encounter").AddComponent<EnemyScript>();
    }
    static Level& Island() { return *Level::Instance(); }
    // Where the island puts an enemy for a spawn point: on the walkable ground, one unit up.
    Vec3 SpawnPlace(size_t index) const {
        std::optional<Vec3> ground = scene->System<Navigation>().SamplePosition(Island().spawnPoints[index],
                                                                                Level::SPAWN_SNAP_DISTANCE);
        return ground ? *ground + Vec3::Up() * Level::SPAWN_LIFT : Vec3();
    }

    EnemyScript* encounter = nullptr;
};

TEST_F(StagedEncounter, TheFirstTriggerDropsAHardHittingPairAndEveryLaterOneWeakensIt) {
    // Weakening before anything is staged changes nothing.
    encounter->DecreaseDamage();
    EXPECT_FALSE(encounter->callOnce);
    EXPECT_TRUE(encounter->enemies.empty());
    EXPECT_TRUE(Island().enemyOnLevel.empty());

    encounter->SpawnEnemy();
    EXPECT_TRUE(encounter->callOnce);
    ASSERT_EQ(encounter->enemies.size(), 2u);
    ASSERT_EQ(Island().enemyOnLevel.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const Unit* enemy = encounter->enemies[i].Get();
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(Island().enemyOnLevel[i].Get(), enemy);
        EXPECT_EQ(enemy->Damage(), EnemyScript::SPAWN_DAMAGE);
        EXPECT_LT(Vec3::Distance(enemy->Node().Position(), SpawnPlace(i)), 0.01f);
    }

    encounter->SpawnEnemy();
    EXPECT_EQ(Island().enemyOnLevel.size(), 2u);
    ASSERT_EQ(encounter->enemies.size(), 2u);
    for (const Ref<Unit>& enemy : encounter->enemies)
        EXPECT_EQ(enemy->Damage(), EnemyScript::DECREASED_DAMAGE);

    // A member that is gone is passed over; the other is weakened again.
    encounter->enemies[1]->SetDamage(EnemyScript::SPAWN_DAMAGE);
    Destroy(encounter->enemies[0]->Node());
    Frames(1);
    encounter->SpawnEnemy();
    ASSERT_EQ(encounter->enemies.size(), 2u);
    EXPECT_FALSE(encounter->enemies[0]);
    EXPECT_EQ(encounter->enemies[1]->Damage(), EnemyScript::DECREASED_DAMAGE);
}

TEST_F(StagedEncounter, ThePairCountsTowardTheEnemiesOfTheNextRun) {
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(MergeManager::Instance()->InstUnit("3", 0));
    encounter->SpawnEnemy();
    std::vector<Unit*> pair{encounter->enemies[0].Get(), encounter->enemies[1].Get()};
    // Three soldiers meet two enemies: the pair already makes them.
    MainUI::Instance()->StartExtraction();
    ASSERT_EQ(Island().CurrentPhase(), Level::Phase::Run);
    ASSERT_EQ(Island().enemyOnLevel.size(), 2u);
    EXPECT_EQ(Island().enemyOnLevel[0].Get(), pair[0]);
    EXPECT_EQ(Island().enemyOnLevel[1].Get(), pair[1]);
}

TEST(StagedEncounterWithoutIsland, StagesNothingAndTriesAgainNextTime) {
    Scene scene;
    EnemyScript& encounter = scene.CreateNode("Encounter").AddComponent<EnemyScript>();
    LogCapture log;
    encounter.SpawnEnemy();
    EXPECT_TRUE(log.Contains("without an island"));
    EXPECT_FALSE(encounter.callOnce);
    EXPECT_TRUE(encounter.enemies.empty());
}

} // namespace
} // namespace dh
