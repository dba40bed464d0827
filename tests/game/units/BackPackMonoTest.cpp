#include "game/units/BackPackMono.h"
#include "engine/log/Log.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/NodePool.h"
#include "engine/scene/Scene.h"
#include "game/board/Boat.h"
#include "game/board/MergeManager.h"
#include "game/fx/MyTween.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dh {
namespace {

// A worker's model with five slots, a boat with its resource box, the board that names
// the boat (kept inactive: its own start-up is the board's business) and the flight driver.
class BackPackMonoTest : public ::testing::Test {
protected:
    static constexpr float STEP = 1.0f / 80.0f;
    static constexpr int SLOTS = 5;
    static constexpr Vec3 BOX{10.0f, 2.0f, 4.0f};

    BackPackMonoTest() {
        scene.CreateNode("MyTween").AddComponent<MyTween>();
        SceneNode& boardNode = scene.CreateNode("MergeManager");
        boardNode.SetActive(false);
        MergeManager& board = boardNode.AddComponent<MergeManager>();
        MergeManager::SetInstance(&board);
        SceneNode& boatNode = scene.CreateNode("boat");
        Boat& boat = boatNode.AddComponent<Boat>();
        SceneNode& box = boatNode.CreateChild("box");
        box.SetPosition(BOX);
        boat.boxForResurces = box;
        board.currentBoat = &boat;

        SceneNode& worker = scene.CreateNode("worker");
        view = &worker.AddComponent<BackPackMono>();
        for (int i = 0; i < SLOTS; ++i) {
            SceneNode& anchor = worker.CreateChild("slot" + std::to_string(i));
            anchor.SetLocalPosition({0.0f, 1.0f + 0.3f * static_cast<float>(i), -0.3f});
            view->points.push_back({anchor, nullptr});
        }
    }

    // A harvested piece riding in slot `i`, as the harvest leaves it.
    SceneNode& Fill(int i) {
        SceneNode& piece = scene.CreateNode("log" + std::to_string(i));
        piece.SetParent(view->GetPoint(i), false);
        view->AddResurce(i, &piece);
        pieces.resize(SLOTS);
        pieces[static_cast<size_t>(i)] = piece;
        return piece;
    }
    double Now() const { return scene.Clock().time; }

    // Steps until every filled slot's piece is gone, noting when each went and where it
    // was seen last.
    struct Landing {
        std::optional<double> goneAt;
        Vec3 lastSeen;
    };
    std::vector<Landing> Fly(float maxSeconds = 2.0f) {
        std::vector<Landing> landings(pieces.size());
        FixedStepRunner runner(scene, STEP);
        for (int frame = 0; frame < static_cast<int>(maxSeconds / STEP); ++frame) {
            for (size_t i = 0; i < pieces.size(); ++i)
                if (pieces[i])
                    landings[i].lastSeen = pieces[i]->Position();
            runner.RunFrames(1);
            for (size_t i = 0; i < pieces.size(); ++i)
                if (!pieces[i] && !landings[i].goneAt)
                    landings[i].goneAt = Now() - start;
        }
        return landings;
    }

    Scene scene;
    BackPackMono* view = nullptr;
    std::vector<Ref<SceneNode>> pieces;
    double start = 0.0;
};

TEST_F(BackPackMonoTest, SlotsAreFoundByIndexAndNothingLiesBeyondThem) {
    EXPECT_EQ(view->GetPoint(4), view->points[4].point.Get());
    EXPECT_EQ(view->GetPoint(5), nullptr);
    EXPECT_EQ(view->GetPoint(-1), nullptr);

    SceneNode& stray = scene.CreateNode("stray");
    LogCapture log;
    view->AddResurce(5, &stray);
    EXPECT_TRUE(log.Contains("[units]"));
    for (const auto& slot : view->points)
        EXPECT_FALSE(slot.resurce);
}

TEST_F(BackPackMonoTest, PiecesLeaveSlotBySlotAndLandInTheBoxWhereTheyVanish) {
    for (int i = 0; i < 3; ++i)
        Fill(i);
    int called = 0;
    start = Now();
    view->Finish([&] { ++called; });
    EXPECT_EQ(MyTween::Instance()->CurveMoves().size(), 3u);

    // Before its departure a piece still rides on the worker.
    FixedStepRunner(scene, STEP).RunFrames(4); // 0.05 s
    EXPECT_EQ(pieces[0]->Parent(), nullptr);
    EXPECT_NE(pieces[2]->Parent(), nullptr);

    std::vector<Landing> landings = Fly();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        ASSERT_TRUE(landings[i].goneAt);
        double due = 0.75 + 0.05 * static_cast<double>(i);
        EXPECT_GE(*landings[i].goneAt, due - 1e-6);
        EXPECT_LE(*landings[i].goneAt, due + 2.0 * STEP + 1e-6);
        EXPECT_LT(Vec3::Distance(landings[i].lastSeen, BOX), 0.3f);
    }
    EXPECT_EQ(called, 0) << "the last slot held no piece";
    EXPECT_TRUE(MyTween::Instance()->CurveMoves().empty());
}

// Pieces are reused: a landed piece goes back to the scene's pool, and a slot lets go of
// its piece when it flies, so that a later unload cannot send off a copy that has gone
// back to the pool and out again to another unit.
TEST_F(BackPackMonoTest, ALandedPieceGoesBackToThePoolAndItsSlotLetsGoOfIt) {
    NodePool& pool = scene.System<NodePool>();
    const Template piece{"WoodPiece", [](SceneNode&) {}};
    SceneNode& pooled = pool.Take(piece, {}, Quat::Identity());
    pooled.SetParent(view->GetPoint(0), false);
    view->AddResurce(0, &pooled);
    view->Finish(nullptr);
    EXPECT_FALSE(view->points[0].resurce) << "the slot is empty once its piece has left";

    FixedStepRunner(scene, STEP).RunSeconds(1.0f);
    Ref<SceneNode> kept(pooled);
    EXPECT_TRUE(kept) << "kept by the pool, not destroyed";
    EXPECT_FALSE(pooled.ActiveSelf());
    EXPECT_EQ(pooled.Parent(), nullptr);
    EXPECT_EQ(pool.IdleCount(), 1);
    EXPECT_EQ(&pool.Take(piece, {}, Quat::Identity()), &pooled);

    view->Finish(nullptr);
    EXPECT_TRUE(MyTween::Instance()->CurveMoves().empty()) << "nothing is left to send off";
}

TEST_F(BackPackMonoTest, AFullBackpackCallsBackWhenTheLastSlotsPieceLandsBeforeItVanishes) {
    for (int i = 0; i < SLOTS; ++i)
        Fill(i);
    std::vector<double> calls;
    bool lastPieceThere = false;
    bool othersGone = false;
    start = Now();
    view->Finish([&] {
        calls.push_back(Now() - start);
        lastPieceThere = static_cast<bool>(pieces[4]);
        othersGone = !pieces[0] && !pieces[1] && !pieces[2] && !pieces[3];
    });
    std::vector<Landing> landings = Fly();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 0.95, 2.0 * STEP);
    EXPECT_TRUE(lastPieceThere);
    EXPECT_TRUE(othersGone);
    EXPECT_TRUE(landings[4].goneAt);
}

TEST_F(BackPackMonoTest, GonePiecesAreSkippedAndWithoutABoatThePiecesAreDropped) {
    Fill(0);
    Fill(1);
    Destroy(*pieces[0]);
    FixedStepRunner(scene, STEP).RunFrames(1);
    // The board no longer names a boat, as between a sale and a purchase.
    MergeManager::Instance()->currentBoat = nullptr;
    view->Finish(nullptr);
    EXPECT_EQ(MyTween::Instance()->CurveMoves().size(), 1u);
    FixedStepRunner(scene, STEP).RunFrames(2);
    EXPECT_FALSE(pieces[1]);
    EXPECT_TRUE(MyTween::Instance()->CurveMoves().empty());
}

TEST_F(BackPackMonoTest, WithoutAFlightDriverThePiecesStayAndTheLogSaysWhy) {
    Fill(0);
    Destroy(MyTween::Instance()->Node());
    FixedStepRunner(scene, STEP).RunFrames(1);
    LogCapture log;
    view->Finish(nullptr);
    EXPECT_TRUE(log.Contains("[units]"));
    EXPECT_NE(pieces[0]->Parent(), nullptr);
}

} // namespace
} // namespace dh
