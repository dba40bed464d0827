#include "engine/nav/NavAgent.h"
#include "game/units/WalkProgress.h"
#include "game/units/states/GoToHomeState.h"
#include "game/units/states/GoToTargetState.h"
#include "game/units/states/IdelState.h"

#include "UnitRunFixture.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

// Walkers that get nowhere: whatever holds them, they give up in steps (plan afresh, try
// another goal, go home) and the run ends.
class HeldWalk : public test::UnitRunFixture {
protected:
    // Each step of the answer waits for one hold; three holds and the walk home fit in this.
    static constexpr float BOUND_SECONDS = 4.0f * WalkProgress::HELD_SECONDS + 10.0f;

    // A row of standing agents across the whole island at `z`, as fallen units lie: nobody
    // walks through it, and standing agents do not give way.
    void Wall(float z) {
        for (float x = -12.0f; x <= 12.0f; x += 0.9f) {
            SceneNode& node = scene->CreateNode("Fallen");
            node.SetPosition({x, 0.0f, z});
            NavAgent& agent = node.AddComponent<NavAgent>();
            agent.radius = 0.5f;
            agent.SetStopped(true);
        }
    }
};

TEST_F(HeldWalk, AWorkerHeldOnItsWayToTheResourceGoesHomeAndTheRunEnds) {
    Tree({0.0f, 0.0f, 14.0f}, 5);
    Unit& worker = Player("1", 0, Cell(0) + Vec3::Up());
    Frames(1);
    Wall(8.0f);
    StartRun({&worker});
    ASSERT_TRUE(In<GoToTargetState>(worker));

    ASSERT_TRUE(RunUntil([&] { return worker.done; }, BOUND_SECONDS));
    EXPECT_TRUE(In<IdelState>(worker));
    EXPECT_LT(worker.Node().Position().z, 8.0f) << "it never got past the wall";
    EXPECT_EQ(worker.backpack->GetCountitems(), 0);
}

TEST_F(HeldWalk, AWorkerHeldOnItsWayHomeCountsAsHomeOnItsCell) {
    Tree({0.0f, 0.0f, 14.0f}, 5);
    Unit& worker = Player("1", 0, Cell(0) + Vec3::Up());
    Frames(1);
    StartRun({&worker});
    ASSERT_TRUE(RunUntil([&] { return In<GoToHomeState>(worker); }, 30.0f));
    Wall(worker.Node().Position().z - 3.0f);

    ASSERT_TRUE(RunUntil([&] { return worker.done; }, BOUND_SECONDS));
    Seconds(GoToHomeState::GLIDE_SECONDS + 0.1f);
    EXPECT_LT(Vec3::Distance(worker.Node().Position(), worker.startPos), 1e-3f);
}

TEST_F(HeldWalk, ASoldierWhoCannotReachAnyEnemyGoesHome) {
    Unit& soldier = Player("3", 0, Cell(0) + Vec3::Up());
    Unit& enemy = Enemy({0.0f, 0.0f, 16.0f}, 1, 10, 0.0f); // it stands its ground
    Frames(1);
    Wall(8.0f);
    StartRun({&soldier}, {&enemy});

    ASSERT_TRUE(RunUntil([&] { return soldier.done; }, BOUND_SECONDS));
    EXPECT_FALSE(soldier.isDead);
    EXPECT_FALSE(enemy.isDead);
}

} // namespace
} // namespace dh
