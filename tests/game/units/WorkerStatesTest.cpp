#include "engine/anim/AnimatorController.h"
#include "engine/nav/NavAgent.h"
#include "game/units/BackPackMono.h"
#include "game/units/UnitAnimationEventHandler.h"
#include "game/units/UnitInternals.h"
#include "game/units/states/ExtractionState.h"
#include "game/units/states/GoToHomeState.h"
#include "game/units/states/GoToTargetState.h"
#include "game/units/states/IdelState.h"

#include "UnitRunFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace dh {
namespace {

// Records the load of its unit right after each chop event of the model it sits on.
class ChopProbe : public Component {
public:
    Unit* unit = nullptr;
    std::vector<int> loads;

    void OnAnimationEvent(std::string_view name) override {
        if (name == "Chop")
            loads.push_back(unit->backpack->GetCountitems());
    }
};

class WorkerStatesTest : public test::UnitRunFixture {
protected:
    // A worker on a deck cell, its start-up done.
    Unit& WorkerOnDeck(int level = 0) {
        Unit& unit = Player("1", level, Cell(0) + Vec3::Up());
        Frames(1);
        return unit;
    }
    // Walks the worker to its resource; its animation is then switched off so that the
    // test alone strikes, through the chop event handler.
    void ReachAndHoldTheBlows(Unit& worker) {
        ASSERT_TRUE(RunUntil([&] { return In<ExtractionState>(worker); }, 10.0f));
        worker.animator->SetEnabled(false);
    }
    static void Blow(Unit& worker) { worker.animationEventHandler->Chop(); }
    static SceneNode* Piece(const Unit& worker, int slot) {
        return worker.backPackMono->points[static_cast<size_t>(slot)].resurce.Get();
    }
    static SceneNode* Anchor(const Unit& worker, int slot) { return worker.backPackMono->GetPoint(slot); }
};

TEST_F(WorkerStatesTest, AWorkerWalksHarvestsOncePerChopEventWalksHomeThroughTheVolumeAndIsPaid) {
    Resurce& tree = Tree({0.0f, 0.0f, 12.0f}, 7);
    Unit& worker = WorkerOnDeck();
    ChopProbe& probe = worker.animator->Node().AddComponent<ChopProbe>();
    probe.unit = &worker;
    Frames(1);
    StartRun({&worker});
    const Vec3 home = worker.startPos;
    EXPECT_TRUE(In<GoToTargetState>(worker));
    EXPECT_EQ(worker.GetResurce(), &tree);
    EXPECT_EQ(tree.curPointTotal, 1);
    EXPECT_EQ(worker.navigationAgent->speed, worker.unitParamsData->velocityRun);

    ASSERT_TRUE(RunUntil([&] { return In<ExtractionState>(worker); }, 10.0f));
    EXPECT_TRUE(probe.loads.empty());
    EXPECT_TRUE(worker.collidersTool.front()->Enabled());
    EXPECT_EQ(worker.animator->CurrentStateName(), "chop");

    // Woodcutter level 0: one piece a blow, five in the backpack.
    ASSERT_TRUE(RunUntil([&] { return In<GoToHomeState>(worker); }, 10.0f));
    EXPECT_EQ(probe.loads, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(tree.countResuceCurrent, 2);
    EXPECT_FALSE(worker.collidersTool.front()->Enabled());
    EXPECT_EQ(Label(worker), "5/5");
    Seconds(0.3f);
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(Piece(worker, slot)->Parent(), Anchor(worker, slot)) << "the piece rides in slot " << slot;

    // The deck's edge sells the load on the way in.
    ASSERT_TRUE(RunUntil([&] { return worker.backpack->GetCountitems() == 0; }, 10.0f));
    EXPECT_EQ(money->totalMoney, 5 * 2);
    EXPECT_EQ(Label(worker), "0/5");
    EXPECT_TRUE(In<GoToHomeState>(worker));

    ASSERT_TRUE(RunUntil([&] { return In<IdelState>(worker); }, 10.0f));
    EXPECT_TRUE(worker.done);
    EXPECT_LT(Vec3::Distance(worker.Node().Position(), home), 1.6f);
    EXPECT_FALSE(worker.navigationAgent->Enabled());
    Seconds(0.3f);
    EXPECT_LT(Vec3::Distance(worker.Node().Position(), home), 1e-4f) << "the last glide ends on home";
    EXPECT_LT(Quat::Angle(worker.Node().Rotation(), Quat::Euler(0.0f, 180.0f, 0.0f)), 0.01f);
    EXPECT_EQ(worker.animator->CurrentStateName(), "idle");
    EXPECT_EQ(probe.loads.size(), 5u) << "no blow after the harvest";
}

// The amount of a blow is cut to what the resource has left and to the backpack's room; the
// frame after the blow that empties the resource or fills the backpack the worker moves on.
TEST_F(WorkerStatesTest, BlowsTakeWhatTheResourceHasAndTheBackpackHoldsAndTheNextFrameMovesOn) {
    struct Case {
        const char* what;
        int stock;
        int loadBefore;
        std::vector<int> loadsAfterBlows;
        bool goesHome; // else on to the other tree
    };
    const Case cases[] = {
        {"3 left, 2 a blow", 3, 0, {2, 3}, false},
        {"room for 1 of 2", 10, 4, {5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitParamsData params = *catalogue->GetUnitParamsData("1", 1);
        params.countExtraction = 2;
        params.sizeBackpack = 5;
        Resurce& near = Tree({0.0f, 0.0f, 10.0f}, c.stock);
        Resurce& far = Tree({8.0f, 0.0f, 20.0f}, 5);
        // Ashore already: crossing the deck's edge would sell what it carries.
        Unit& worker = Player("1", 1, {0.0f, 0.0f, 5.0f});
        worker.unitParamsData = &params;
        Frames(1);
        if (c.loadBefore > 0)
            worker.backpack->AddResurceItem({"wood", c.loadBefore});
        StartRun({&worker});
        ASSERT_EQ(worker.GetResurce(), &near);
        ReachAndHoldTheBlows(worker);

        for (size_t i = 0; i < c.loadsAfterBlows.size(); ++i) {
            Blow(worker);
            EXPECT_EQ(worker.backpack->GetCountitems(), c.loadsAfterBlows[i]) << "blow " << i;
            EXPECT_TRUE(In<ExtractionState>(worker)) << "the blow itself does not switch";
        }
        const int last = c.loadsAfterBlows.back();
        for (int slot = c.loadBefore; slot < last; ++slot)
            EXPECT_NE(Piece(worker, slot), nullptr) << "slot " << slot;
        EXPECT_EQ(near.isDead, c.stock == last - c.loadBefore);

        Frames(1);
        if (c.goesHome) {
            EXPECT_TRUE(In<GoToHomeState>(worker));
        } else {
            EXPECT_TRUE(In<GoToTargetState>(worker));
            EXPECT_EQ(worker.GetResurce(), &far);
        }
        Destroy(worker.Node());
        Destroy(near.Node());
        Destroy(far.Node());
        trees.clear();
        Frames(1);
    }
}

TEST_F(WorkerStatesTest,
       ThePiecesOfOneBlowLeaveThreeHundredthsApartAndEachLandsInItsSlotAfterAQuarterSecond) {
    UnitParamsData params = *catalogue->GetUnitParamsData("1", 1);
    params.countExtraction = 2;
    Tree({0.0f, 0.0f, 10.0f}, 10);
    Unit& worker = Player("1", 1, Cell(0) + Vec3::Up());
    worker.unitParamsData = &params;
    Frames(1);
    StartRun({&worker});
    ReachAndHoldTheBlows(worker);

    Blow(worker);
    SceneNode* first = Piece(worker, 0);
    SceneNode* second = Piece(worker, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Frames(16); // 0.267 s: the first landed at 0.25 s, the second lands at 0.28 s
    EXPECT_EQ(first->Parent(), Anchor(worker, 0));
    EXPECT_EQ(second->Parent(), nullptr);
    Frames(2); // 0.3 s
    EXPECT_EQ(second->Parent(), Anchor(worker, 1));
    EXPECT_LT(Vec3::Distance(second->Position(), Anchor(worker, 1)->Position()), 1e-3f);
    // From then on the pieces move with the worker.
    const Vec3 before = worker.Node().Position();
    worker.navigationAgent->SetEnabled(false);
    worker.Node().SetPosition(before + Vec3{1.0f, 0.0f, 0.0f});
    EXPECT_LT(Vec3::Distance(first->Position(), Anchor(worker, 0)->Position()), 1e-3f);
}

TEST_F(WorkerStatesTest, HarvestStartsOnTheFirstFrameWithinOnePointThreeOfTheStandingPoint) {
    Tree({0.0f, 0.0f, 14.0f}, 5);
    Unit& worker = WorkerOnDeck();
    StartRun({&worker});
    NavAgent& agent = *worker.navigationAgent;
    const Vec3 point = agent.Destination();
    // Held still, so that the test alone places it.
    agent.SetStopped(true);
    worker.Node().SetPosition(point + Vec3{0.0f, 0.0f, -1.3001f});
    Frames(3);
    EXPECT_TRUE(In<GoToTargetState>(worker));
    worker.Node().SetPosition(point + Vec3{0.0f, 0.0f, -1.2999f});
    Frames(1);
    EXPECT_TRUE(In<ExtractionState>(worker));
    // It stopped where it stood and turned to the tree, seen from above.
    EXPECT_LT(Vec3::Distance(agent.Destination(), worker.Node().Position()), 1e-4f);
    Vec3 toTree = worker.GetResurce()->Node().Position() - worker.Node().Position();
    toTree.y = 0.0f;
    EXPECT_GT(Vec3::Dot(worker.Node().Forward(), toTree.Normalized()), 0.9999f);
}

TEST_F(WorkerStatesTest, AWorkerHeldOffItsStandingPointBySomeoneStandingThereHarvestsFromWhereItsWalkEnds) {
    Tree({0.0f, 0.0f, 14.0f}, 5);
    Unit& worker = WorkerOnDeck();
    StartRun({&worker});
    const Vec3 point = worker.navigationAgent->Destination();
    // Someone standing on the way in, close enough to the point that the walk ends beside them,
    // further than 1.3 from the point.
    SceneNode& other = scene->CreateNode("Standing");
    other.SetPosition(point + Vec3{0.0f, 0.0f, -0.4f});
    other.AddComponent<NavAgent>().SetStopped(true);
    ASSERT_TRUE(RunUntil([&] { return !worker.navigationAgent->IsWalking(); }, 10.0f));
    EXPECT_GT(Vec3::Distance(worker.Node().Position(), point), 1.3f);
    Frames(1);
    EXPECT_TRUE(In<ExtractionState>(worker));
}

TEST_F(WorkerStatesTest, AResourceUsedUpOnTheWayIsLeftForTheNextOneOrForHome) {
    Resurce& a = Tree({0.0f, 0.0f, 12.0f}, 5);
    Resurce& b = Tree({6.0f, 0.0f, 18.0f}, 5);
    Unit& worker = WorkerOnDeck();
    StartRun({&worker});
    Seconds(0.5f);
    ASSERT_EQ(worker.GetResurce(), &a);
    const IUnitState* walking = worker.CurrentState();

    a.countResuceCurrent = 0; // another worker took the rest
    a.CheckDead();
    Frames(1);
    EXPECT_TRUE(In<GoToTargetState>(worker));
    EXPECT_EQ(worker.CurrentState(), walking) << "the machine's walk, started over";
    EXPECT_EQ(worker.GetResurce(), &b);
    EXPECT_LT(Vec3::Distance(worker.navigationAgent->Destination(), b.Node().Position()), 2.5f);

    b.Dead();
    Frames(1);
    EXPECT_TRUE(In<GoToHomeState>(worker));
}

TEST_F(WorkerStatesTest, AWorkerWithNothingToHarvestTurnsForHomeInsideItsFirstWalk) {
    struct Case {
        const char* what;
        const char* kind; // of the one resource on the island; none when empty
        bool harvested;
    };
    const Case cases[] = {
        {"an island without resources", nullptr, false},
        {"only rocks for a woodcutter", "stone", false},
        {"every tree harvested", "wood", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trees.clear();
        level->SetResurses({});
        if (c.kind) {
            Resurce& r = Tree({0.0f, 0.0f, 12.0f}, 5, c.kind);
            if (c.harvested)
                r.Dead();
        }
        Unit& worker = WorkerOnDeck();
        StartRun({&worker});
        EXPECT_TRUE(In<GoToHomeState>(worker));
        EXPECT_EQ(UnitInternals::Machine(worker)->currentState, UnitStateMashine::StateEnum::GoToHome);
        // It stands at home already: the next frame it is there.
        Frames(1);
        EXPECT_TRUE(In<IdelState>(worker));
        EXPECT_TRUE(worker.done);
        Destroy(worker.Node());
        Frames(1);
    }
}

// A controller that plays "run" and never leaves it, so that every "Stop" stays to be seen.
std::shared_ptr<const AnimatorController> StuckRunning() {
    AnimatorControllerDef def;
    AnimatorState run;
    run.name = "run";
    run.clip = {"run", 0.6f, true, {}, PoseKind::None};
    def.states.push_back(std::move(run));
    def.triggers = {"Run", "Stop", "Chop", "Dead"};
    return AnimatorController::Create(std::move(def));
}

TEST_F(WorkerStatesTest, AtHomeAUnitStillShowingItsRunIsToldToStopEveryTenthFrameOnlyWhenDone) {
    Unit& worker = WorkerOnDeck();
    StartRun({&worker});
    Frames(1);
    ASSERT_TRUE(In<IdelState>(worker));
    ASSERT_TRUE(worker.done);
    worker.animator->SetController(StuckRunning());

    for (bool done : {true, false}) {
        worker.done = done;
        std::vector<int> told;
        for (int frame = 1; frame <= 30; ++frame) {
            worker.animator->ResetTrigger("Stop");
            Frames(1);
            if (worker.animator->IsTriggerSet("Stop"))
                told.push_back(frame);
        }
        if (done) {
            ASSERT_EQ(told.size(), 3u);
            EXPECT_EQ(told[1] - told[0], 10);
            EXPECT_EQ(told[2] - told[1], 10);
        } else {
            EXPECT_TRUE(told.empty());
        }
    }
}

} // namespace
} // namespace dh
