/*
 * Checks how fighting units move between chasing, attacking, going home and standing idle, and
 * what their blows, bullets and rifle aim do on the way. A test places units on the island, fills
 * the level's lists of units and enemies, and then calls Init or StartRun. Init picks the first
 * state from those lists at once, so they have to be filled before it. After that the test either
 * runs frames and lets the animation strike, or freezes the soldier and strikes by hand to examine
 * a single blow.
 */
#include "engine/log/Log.h"
#include "game/units/CounterFire.h"
#include "game/units/FIreGun.h"
#include "game/units/RotatorRifle.h"
#include "game/units/UnitAnimationEventHandler.h"
#include "game/units/states/AtackWariorState.h"
#include "game/units/states/GoToHomeState.h"
#include "game/units/states/GoToHomeWariorState.h"
#include "game/units/states/GoToTargetWariorState.h"
#include "game/units/states/IdelState.h"

#include "UnitRunFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace dh {
namespace {

// Three full rounds test the counter's restart as well as its first answer: with 15, the calls
// answered true must be exactly 15, 30 and 45. Comparing the whole list of call numbers also
// catches a true that comes too early.
TEST(CounterFireTest, AnswersTrueOnEveryMaxCountthCallOnly) {
    for (int maxCount : {15, 30}) {
        CounterFire counter(maxCount);
        std::vector<int> trueCalls;
        for (int call = 1; call <= 3 * maxCount; ++call)
            if (counter.CanFire())
                trueCalls.push_back(call);
        EXPECT_EQ(trueCalls, (std::vector<int>{maxCount, 2 * maxCount, 3 * maxCount})) << maxCount;
    }
}

// Helpers that set up a fight in steps: create the units, put them in the level's lists, send one
// soldier off and, where needed, freeze it in its attack. Both lists are replaced on each
// engagement, so units of an earlier case cannot be picked as opponents.
class WarriorStatesTest : public test::UnitRunFixture {
protected:
    // A soldier of kind "3" (melee) or "4" (gun) ashore, start-up done.
    Unit& Soldier(const std::string& kind, Vec3 at = {0.0f, 0.0f, 10.0f}) {
        Unit& unit = Player(kind, 0, at);
        Frames(1);
        return unit;
    }
    // Enemies that stand where they are put: they are on the island but not sent off.
    Unit& StandingEnemy(Vec3 at, int health = 10) {
        // Init is not called on the enemy, so it has no state that would make it chase or strike
        // back while the soldier is measured.
        Unit& enemy = Enemy(at, 2, health);
        Frames(1);
        return enemy;
    }
    // Only `soldier` is sent off, against the standing enemies.
    void Engage(Unit& soldier, const std::vector<Unit*>& enemies) {
        level->units = {Ref<Unit>(soldier)};
        level->enemyOnLevel.clear();
        for (Unit* e : enemies)
            level->enemyOnLevel.emplace_back(e);
        // Init comes last because it looks for an opponent immediately: with an enemy listed the
        // soldier is chasing when this returns, with none it is already on its way home.
        soldier.Init();
    }
    // Into the attack at once, then held: no walking and no blows but the test's.
    void AttackAndHold(Unit& soldier, const std::vector<Unit*>& enemies) {
        // The enemy must stand within the chase's reach beforehand, since a single frame has to be
        // enough to turn the chase into an attack.
        Engage(soldier, enemies);
        Frames(1);
        ASSERT_TRUE(In<AtackWariorState>(soldier));
        // With the animator off no chop events arrive, and with the agent stopped the distance to
        // the enemy stays as the test sets it.
        soldier.animator->SetEnabled(false);
        soldier.navigationAgent->SetStopped(true);
    }
    // Goes through the same handler as the animation's chop event. No frame passes, so health and
    // state can be checked straight after the call.
    static void Blow(Unit& soldier) { soldier.animationEventHandler->Chop(); }
};

// The chase ends on the first frame the opponent is within reach seen from above.
TEST_F(WarriorStatesTest, TheChaseStopsWithinReachSeenFromAboveThreeTimesFurtherForTheGun) {
    // The pairs of distances enclose the reach from both sides: between 2.05 and 2.15 for melee,
    // between 6.25 and 6.35 for the gun, which fits 2.1 and three times that, 6.3. The raised
    // enemy is about 3.63 away in 3D, so it is attacked only because height is left out.
    struct Case {
        const char* kind;
        float across; // horizontal distance, world units
        float up;     // the enemy's height over the soldier
        bool attacks;
    };
    const Case cases[] = {
        {"3", 2.05f, 0.0f, true}, {"3", 2.15f, 0.0f, false}, {"3", 2.05f, 3.0f, true},
        {"4", 6.25f, 0.0f, true}, {"4", 6.35f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("kind ") + c.kind + " at " + std::to_string(c.across) + " up " +
                     std::to_string(c.up));
        Unit& soldier = Soldier(c.kind);
        Unit& enemy = StandingEnemy({0.0f, 0.0f, 10.0f + c.across});
        Engage(soldier, {&enemy});
        ASSERT_TRUE(In<GoToTargetWariorState>(soldier));
        // The distance is set again from where the soldier really stands, because the margin is
        // only 0.05 and its start-up frame may have shifted it.
        enemy.Node().SetPosition(soldier.Node().Position() + Vec3{0.0f, c.up, c.across});
        Frames(1);
        EXPECT_EQ(In<AtackWariorState>(soldier), c.attacks);
        // The cases share one scene, so both units are removed and a frame is run before the next
        // pair is created.
        Destroy(soldier.Node());
        Destroy(enemy.Node());
        Frames(1);
    }
}

// A blow hurts the nearest opponent within reach in 3D; with none in reach it chases again.
TEST_F(WarriorStatesTest, ABlowHurtsTheNearestOpponentWithinReachInThreeDimensions) {
    // A blow reaches further than the distance at which the chase stops: the limit lies between
    // 2.39 and 2.41 for melee and between 7.19 and 7.21 for the gun. Unlike the chase it counts
    // height, so 1.5 up and 2 across is a miss.
    struct Case {
        const char* kind;
        Vec3 offset; // the enemy from the soldier at the blow
        bool hurts;
    };
    const Case cases[] = {
        {"3", {0.0f, 0.0f, 2.39f}, true}, {"3", {0.0f, 0.0f, 2.41f}, false},
        {"3", {0.0f, 1.5f, 2.0f}, false}, // 2.5 in 3D
        {"4", {0.0f, 0.0f, 7.19f}, true}, {"4", {0.0f, 0.0f, 7.21f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("kind ") + c.kind + " at " + std::to_string(c.offset.Length()));
        Unit& soldier = Soldier(c.kind);
        // One unit away is well within reach, so the attack starts; the offset under test is
        // applied only afterwards, when the soldier can no longer follow.
        Unit& enemy = StandingEnemy({0.0f, 0.0f, 11.0f});
        AttackAndHold(soldier, {&enemy});
        enemy.Node().SetPosition(soldier.Node().Position() + c.offset);
        Blow(soldier);
        if (c.hurts) {
            EXPECT_EQ(enemy.Health(), 10.0f - static_cast<float>(soldier.Damage()));
            EXPECT_TRUE(In<AtackWariorState>(soldier));
        } else {
            EXPECT_EQ(enemy.Health(), 10.0f);
            // The miss itself switches the state, inside the call to Blow, as no frame has run
            // since.
            EXPECT_TRUE(In<GoToTargetWariorState>(soldier));
        }
        Destroy(soldier.Node());
        Destroy(enemy.Node());
        Frames(1);
    }
}

TEST_F(WarriorStatesTest,
       TheFourthBlowOfThreeKillsTenTheNextGoesToTheNextNearestAndWithNoneLeftTheSoldierGoesHome) {
    Unit& soldier = Soldier("3");
    soldier.SetDamage(3); // the blows' sums below are told in threes, whatever the authored damage
    Unit& first = StandingEnemy({0.0f, 0.0f, 11.0f});
    // About 2.12 from the soldier against 1 for the first enemy: within a blow's reach but further
    // off, so it must stay unhurt until the first one is dead.
    Unit& second = StandingEnemy({1.5f, 0.0f, 11.5f});
    AttackAndHold(soldier, {&first, &second});
    for (int blow = 0; blow < 3; ++blow)
        Blow(soldier);
    EXPECT_EQ(first.Health(), 1.0f);
    EXPECT_FALSE(first.isDead);
    Blow(soldier);
    // Ten less four times three: health is not held at zero, and the dead enemy leaves the level's
    // list within the same blow. That is what lets the next blow find the second enemy.
    EXPECT_EQ(first.Health(), -2.0f);
    EXPECT_TRUE(first.isDead);
    ASSERT_EQ(level->enemyOnLevel.size(), 1u);

    Blow(soldier);
    EXPECT_EQ(second.Health(), 7.0f) << "the next nearest within reach";
    EXPECT_EQ(first.Health(), -2.0f);

    second.TakeDamage(100.0f);
    Blow(soldier);
    EXPECT_TRUE(In<GoToHomeState>(soldier)) << "the chase finds nobody and turns for home at once";
}

// Sent off together, soldiers re-target each in a frame of its own (so that a crowd does
// not plan its paths in one frame), each still every 30th frame.
TEST_F(WarriorStatesTest, SoldiersSentOffTogetherReTargetInFramesOfTheirOwn) {
    // Eighteen units ahead of the soldiers, far enough that they are still chasing after all the
    // frames watched below.
    Unit& enemy = StandingEnemy({0.0f, 0.0f, 22.0f});
    std::vector<Unit*> soldiers;
    for (float x : {-2.0f, 0.0f, 2.0f})
        soldiers.push_back(&Soldier("3", {x, 0.0f, 4.0f}));
    level->units.clear();
    for (Unit* s : soldiers)
        level->units.emplace_back(s);
    level->enemyOnLevel = {Ref<Unit>(enemy)};
    for (Unit* s : soldiers)
        s->Init();
    // The enemy edges away, so that every look at it sets a new destination.
    std::vector<Vec3> seen;
    // Taken after Init, so that the destination set on being sent off does not count as a look.
    for (Unit* s : soldiers)
        seen.push_back(s->navigationAgent->Destination());
    std::vector<std::vector<int>> looks(soldiers.size());
    // Two full periods hold exactly two looks per soldier wherever its own frame falls in the
    // period. The enemy moves 0.01 each frame, so a changed destination marks the frame of a look.
    for (int frame = 1; frame <= 2 * GoToTargetWariorState::RETARGET_FRAMES; ++frame) {
        enemy.Node().SetPosition({0.0f, 0.0f, 22.0f + 0.01f * static_cast<float>(frame)});
        Frames(1);
        for (size_t i = 0; i < soldiers.size(); ++i) {
            ASSERT_TRUE(In<GoToTargetWariorState>(*soldiers[i]));
            Vec3 now = soldiers[i]->navigationAgent->Destination();
            if (now != seen[i])
                looks[i].push_back(frame);
            seen[i] = now;
        }
    }
    for (const std::vector<int>& l : looks) {
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[1] - l[0], GoToTargetWariorState::RETARGET_FRAMES);
    }
    EXPECT_NE(looks[0][0], looks[1][0]);
    EXPECT_NE(looks[1][0], looks[2][0]);
    EXPECT_NE(looks[0][0], looks[2][0]);
}

TEST_F(WarriorStatesTest, SoldiersWithoutAnOpponentGoHomeAtOnceAndEnemiesWithoutOneStandAtTheirPlace) {
    Unit& soldier = Soldier("3");
    Engage(soldier, {});
    EXPECT_TRUE(In<GoToHomeState>(soldier));

    Unit& enemy = Enemy({5.0f, 0.0f, 14.0f}, 2, 10);
    Frames(1);
    // Without this the soldier from the first half would still be listed as an opponent for the
    // enemy.
    level->units.clear();
    level->enemyOnLevel = {Ref<Unit>(enemy)};
    enemy.Init();
    EXPECT_TRUE(In<GoToHomeWariorState>(enemy));
    // The enemy already stands at its start place, so one frame is enough to arrive and turn idle.
    Frames(1);
    EXPECT_TRUE(In<IdelState>(enemy));
    EXPECT_TRUE(enemy.done);
    EXPECT_TRUE(enemy.navigationAgent->Enabled()) << "an enemy keeps its agent at home";
}

TEST_F(WarriorStatesTest, ASoldierAndAnEnemyFightToADeathAndTheWinnerGoesHome) {
    Unit& soldier = Player("3", 0, Cell(1) + Vec3::Up());
    Unit& enemy = Enemy({0.0f, 0.0f, 12.0f}, 2, 10);
    Frames(1);
    StartRun({&soldier}, {&enemy});
    const Vec3 home = soldier.startPos;
    // Taken while the enemy lives: the reference turns false once the node is destroyed, whereas
    // `enemy` itself must not be used after that.
    Ref<SceneNode> enemyBody(enemy.Node());

    ASSERT_TRUE(RunUntil([&] { return enemy.isDead; }, 15.0f));
    EXPECT_LT(soldier.Health(), static_cast<float>(soldier.unitParamsData->maxHealth))
        << "the enemy fought back";
    EXPECT_FALSE(soldier.isDead);
    EXPECT_TRUE(level->enemyOnLevel.empty());

    ASSERT_TRUE(RunUntil([&] { return In<IdelState>(soldier); }, 15.0f));
    EXPECT_TRUE(soldier.done);
    EXPECT_LT(Vec3::Distance(soldier.Node().Position(), home), 1.6f);
    // The walk home has already taken some time since the death, so with five seconds more the
    // delay before removal has surely passed.
    Seconds(5.0f);
    EXPECT_FALSE(enemyBody) << "removed 4.5 s after its death";
}

TEST_F(WarriorStatesTest, AnEnemyLeftWithoutPlayersWalksBackToItsPlaceAndIsThenIgnored) {
    Tree({0.0f, 0.0f, 22.0f}, 5);
    Unit& worker = Player("1", 0, {0.0f, 0.0f, 12.0f});
    Unit& enemy = Enemy({5.0f, 0.0f, 12.0f}, 2, 10);
    Frames(1);
    StartRun({&worker}, {&enemy});
    const Vec3 place = enemy.startPos;
    EXPECT_TRUE(In<GoToTargetWariorState>(enemy)) << "it goes for the worker";
    Seconds(1.0f);
    ASSERT_GT(Vec3::Distance(enemy.Node().Position(), place), 1.0f);

    // The worker was the enemy's one opponent; its death sends the enemy back to the place it
    // started from.
    worker.Death();
    ASSERT_TRUE(RunUntil([&] { return In<IdelState>(enemy); }, 15.0f));
    EXPECT_TRUE(enemy.done);
    // Idle begins a little short of the place, and the last stretch is covered in the time given
    // here, hence the tight 0.05 below.
    Seconds(0.3f);
    EXPECT_LT(Vec3::Distance(enemy.Node().Position(), place), 0.05f);
    EXPECT_TRUE(enemy.navigationAgent->Enabled());

    // A soldier sent off now finds nobody to fight: the enemy at home is skipped.
    Unit& soldier = Soldier("3", {0.0f, 0.0f, 8.0f});
    // Only the list of units is replaced. The enemy is still alive, so it is passed over for being
    // done, not for being gone.
    level->units = {Ref<Unit>(soldier)};
    soldier.Init();
    EXPECT_TRUE(In<GoToHomeState>(soldier));
}

TEST_F(WarriorStatesTest, TheGunsBulletFliesStraightToWhereTheTargetStoodAtConstantSpeedAndVanishes) {
    Unit& gunner = Soldier("4");
    FIreGun& gun = *gunner.Node().GetComponentInChildren<FIreGun>();
    gun.speed = 10.0f;
    level->units = {Ref<Unit>(gunner)};

    LogCapture log;
    // Calling the gun directly leaves out the strike of a full blow, so what follows concerns the
    // shot alone.
    gun.Chop();
    EXPECT_EQ(log.Count("Chop"), 1);
    EXPECT_EQ(scene->FindNode("Bullet(Clone)"), nullptr) << "no opponent, no shot";
    EXPECT_EQ(scene->FindNode("Shot(Clone)"), nullptr);

    const Vec3 muzzle = gun.startPoint->Position();
    const Vec3 target = muzzle + Vec3{3.0f, 0.0f, 4.0f}; // 5 units: 0.5 s at speed 10
    Unit& enemy = StandingEnemy(target);
    level->enemyOnLevel = {Ref<Unit>(enemy)};
    gun.Chop();
    Ref<SceneNode> bullet(scene->FindNode("Bullet(Clone)"));
    ASSERT_TRUE(bullet);
    EXPECT_LT(Vec3::Distance(bullet->Position(), muzzle), 1e-4f);
    // Yaw is measured from +z towards +x, so x comes first in atan2: 3 across and 4 ahead give
    // about 36.87 degrees.
    EXPECT_NEAR(bullet->EulerAngles().y, std::atan2(3.0f, 4.0f) * RAD2DEG, 0.01f);
    SceneNode* flash = scene->FindNode("Shot(Clone)");
    ASSERT_NE(flash, nullptr) << "the muzzle flashes at once";
    EXPECT_LT(Vec3::Distance(flash->Position(), muzzle), 1e-4f);

    enemy.Node().SetPosition(target + Vec3{5.0f, 0.0f, 0.0f}); // the bullet does not follow
    Seconds(0.25f);
    EXPECT_LT(Vec3::Distance(bullet->Position(), Vec3::Lerp(muzzle, target, 0.5f)), 0.02f);
    // Now 0.48 s into the flight: 4.8 of the 5 units are covered, which leaves 0.2, just inside
    // the tolerance. The next 0.05 s takes it past arrival at 0.5 s.
    Seconds(0.23f);
    ASSERT_TRUE(bullet);
    EXPECT_LT(Vec3::Distance(bullet->Position(), target), 0.25f);
    Seconds(0.05f);
    ASSERT_TRUE(bullet);
    // The node is switched off but not destroyed, which is what allows the next shot to use it
    // again.
    EXPECT_FALSE(bullet->ActiveInHierarchy()) << "gone on arrival";

    // The next shot flies the same bullet again, from the muzzle, at the same speed.
    const Vec3 from = gun.startPoint->Position();
    const Vec3 to = enemy.Node().Position();
    gun.Chop();
    EXPECT_EQ(scene->FindNode("Bullet(Clone)"), bullet.Get());
    EXPECT_TRUE(bullet->ActiveInHierarchy());
    EXPECT_LT(Vec3::Distance(bullet->Position(), from), 1e-4f);
    Seconds(0.25f);
    // The enemy now stands further off, about 8.9 units, yet 0.25 s must still cover 2.5 units. A
    // flight of fixed duration would pass the first shot and fail here.
    const Vec3 flown = Vec3::Lerp(from, to, 0.25f * gun.speed / Vec3::Distance(from, to));
    EXPECT_LT(Vec3::Distance(bullet->Position(), flown), 0.02f);
}

TEST_F(WarriorStatesTest, TheRifleAimsAndTheLeftHandHoldsItWhileAttackingAndBothLetGoAfter) {
    Unit& gunner = Soldier("4");
    RotatorRifle& aim = *gunner.Node().GetComponentInChildren<RotatorRifle>();
    const Quat rest = aim.rifle->LocalRotation();
    Unit& enemy = StandingEnemy({2.0f, 0.0f, 14.0f});
    Engage(gunner, {&enemy});
    // The first frame brings the attack, as the enemy is about 4.47 away and the gun reaches 6.3;
    // the second lets the aim and the hand take effect.
    Frames(2);
    ASSERT_TRUE(In<AtackWariorState>(gunner));
    EXPECT_TRUE(aim.ikActive);
    const Vec3 toEnemy = (enemy.Node().Position() - aim.rifle->Position()).Normalized();
    // A dot product above 0.9999 allows the barrel to be less than one degree off the enemy.
    EXPECT_GT(Vec3::Dot(aim.rifle->Forward(), toEnemy), 0.9999f);
    Animator& animator = *gunner.animator;
    EXPECT_EQ(animator.GetIKPositionWeight(AvatarGoal::LeftHand), 1.0f);
    EXPECT_EQ(animator.GetIKRotationWeight(AvatarGoal::LeftHand), 1.0f);
    EXPECT_LT(Vec3::Distance(animator.GetIKPosition(AvatarGoal::LeftHand), aim.leftHandObj->Position()),
              0.05f);

    // Out of reach: within the attack's 15 frames of re-targeting it chases again.
    enemy.Node().SetPosition({2.0f, 0.0f, 23.0f});
    ASSERT_TRUE(RunUntil([&] { return In<GoToTargetWariorState>(gunner); }, 0.5f));
    EXPECT_FALSE(aim.ikActive);
    EXPECT_LT(Quat::Angle(aim.rifle->LocalRotation(), rest), 0.01f);
    // The rifle is back at rest as soon as the chase begins, but the hand's weights are given one
    // more frame to drop to zero.
    Frames(1);
    EXPECT_EQ(animator.GetIKPositionWeight(AvatarGoal::LeftHand), 0.0f);
    EXPECT_EQ(animator.GetIKRotationWeight(AvatarGoal::LeftHand), 0.0f);
}

TEST_F(WarriorStatesTest, EveryBlowOfAGunSoldierBothStrikesAndShoots) {
    Unit& gunner = Soldier("4");
    Unit& enemy = StandingEnemy({2.0f, 0.0f, 14.0f}, 100);
    LogCapture log;
    Engage(gunner, {&enemy});
    // The animator is left running, so this blow comes from the animation's own chop event.
    // Waiting for the first loss of health stops the test after a single blow.
    ASSERT_TRUE(RunUntil([&] { return enemy.Health() < 100.0f; }, 5.0f));
    EXPECT_EQ(log.Count("Chop"), 1);
    // Exactly one blow's damage is gone although a bullet was fired too, so the shot has added
    // none of its own by now.
    EXPECT_EQ(enemy.Health(), 100.0f - static_cast<float>(gunner.Damage()));
    EXPECT_NE(scene->FindNode("Bullet(Clone)"), nullptr);
}

} // namespace
} // namespace dh
