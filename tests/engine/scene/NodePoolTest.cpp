/*
 * Checks how pooled nodes are lent, put back and lent again, by comparing the hooks a component
 * writes into a journal with the expected list. A copy that is put back stays active until a frame
 * ends, so the tests run frames between putting it back and looking at the result. A "create"
 * entry means that a new copy was built; an "enable" without it means that an idle one was reused.
 */
#include "engine/scene/NodePool.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

using Lines = std::vector<std::string>;

// Writes its hooks, and where its node stands when it is enabled.
class Hooks : public Component {
public:
    explicit Hooks(Lines& j) : journal(j) {}
    void OnCreate() override { journal.push_back("create"); }
    void OnEnable() override {
        const Vec3 p = Node().Position();
        // The cast to int drops the decimals that std::to_string would print for a float, so the
        // entry reads "enable at 7".
        journal.push_back("enable at " + std::to_string(static_cast<int>(p.x)));
    }
    void OnStart() override { journal.push_back("start"); }
    void OnDisable() override { journal.push_back("disable"); }
    void OnDestroy() override { journal.push_back("destroy"); }

private:
    Lines& journal;
};

class NodePoolTest : public ::testing::Test {
protected:
    Template Effect() {
        // Each call makes a new Template, so the reuse these tests expect cannot depend on passing
        // the same Template object. The builder captures the fixture to reach its journal.
        return {"Effect", [this](SceneNode& root) { root.AddComponent<Hooks>(journal); }};
    }
    Lines Take(float x, SceneNode** taken = nullptr) {
        // Cleared first, so the returned lines come from this one call; Frames does the same.
        journal.clear();
        SceneNode& node = pool.Take(Effect(), {x, 0, 0}, Quat::Identity());
        if (taken)
            *taken = &node;
        return journal;
    }
    Lines Frames(int n) {
        journal.clear();
        runner.RunFrames(n);
        return journal;
    }

    // Declared before the scene, and so destroyed after it: the components hold a reference to the
    // journal, and a hook that runs while the scene is torn down still finds it alive.
    Lines journal;
    Scene scene;
    FixedStepRunner runner{scene};
    NodePool& pool = scene.System<NodePool>();
};

TEST_F(NodePoolTest, APutBackCopyIsTakenAgainPlacedBeforeItsComponentsHearOnEnable) {
    SceneNode* first = nullptr;
    EXPECT_EQ(Take(1, &first), (Lines{"create", "enable at 1"}));
    EXPECT_EQ(Frames(1), Lines{"start"});
    pool.PutBack(*first);
    EXPECT_TRUE(first->ActiveInHierarchy()) << "it stays until the end of the frame";
    EXPECT_EQ(Frames(1), Lines{"disable"});
    EXPECT_FALSE(first->ActiveInHierarchy());
    EXPECT_EQ(pool.IdleCount(), 1);

    SceneNode* again = nullptr;
    // No "create" here, and the position is already 7 when OnEnable runs, so the node is placed
    // before it becomes active.
    EXPECT_EQ(Take(7, &again), Lines{"enable at 7"});
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_EQ(Frames(1), Lines{}) << "started once in its life";
    EXPECT_EQ(scene.Roots().size(), 1u);
}

// A delay ends where a delayed Destroy would have freed the copy: at the end of the frame
// in which it runs out.
TEST_F(NodePoolTest, ADelayedPutBackComesDueAtTheEndOfTheFrameInWhichItsDelayRunsOut) {
    for (int frames : {1, 3, 10}) {
        SCOPED_TRACE(frames);
        SceneNode* pooled = nullptr;
        Take(0, &pooled);
        pool.PutBack(*pooled, static_cast<float>(frames) * FixedStepRunner::DEFAULT_STEP);
        // The twin gets the same delay as the pooled copy in the same frame, so the two must end
        // together; the loop compares them after each frame.
        SceneNode& destroyed = scene.CreateNode("twin");
        scene.Destroy(destroyed, static_cast<float>(frames) * FixedStepRunner::DEFAULT_STEP);
        Ref<SceneNode> twin(destroyed);
        int frame = 0;
        // The cap of 100 frames makes a copy that never comes back fail the test instead of
        // hanging it.
        while (pooled->ActiveInHierarchy() && frame < 100) {
            runner.RunFrames(1);
            ++frame;
            EXPECT_EQ(static_cast<bool>(twin), pooled->ActiveInHierarchy()) << "frame " << frame;
        }
        EXPECT_FALSE(twin);
    }
}

TEST_F(NodePoolTest, PuttingBackACopyAlreadyDueBringsItBackAtTheEarlierTime) {
    struct Case {
        int firstFrames;
        int secondFrames;
        int backAfter;
    };
    // The earlier due time wins whichever call set it: 10 then 2 and 2 then 10 both give 2 frames.
    // A delay of 0 still waits for the end of the running frame, hence 1.
    for (const Case& c : {Case{10, 2, 2}, Case{2, 10, 2}, Case{5, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.firstFrames) + " then " + std::to_string(c.secondFrames));
        SceneNode* pooled = nullptr;
        Take(0, &pooled);
        pool.PutBack(*pooled, static_cast<float>(c.firstFrames) * FixedStepRunner::DEFAULT_STEP);
        pool.PutBack(*pooled, static_cast<float>(c.secondFrames) * FixedStepRunner::DEFAULT_STEP);
        Ref<SceneNode> kept(*pooled);
        int frame = 0;
        while (pooled->ActiveInHierarchy() && frame < 100) {
            runner.RunFrames(1);
            ++frame;
        }
        EXPECT_EQ(frame, c.backAfter);
        EXPECT_TRUE(kept) << "kept, not destroyed";
        SceneNode* again = nullptr;
        Take(0, &again);
        EXPECT_EQ(again, pooled);
        // Leaves the copy idle again, so the next case starts by reusing it.
        pool.PutBack(*again);
        Frames(1);
    }
}

TEST_F(NodePoolTest, ACopyPutBackWhileUnderAnotherNodeIsHandedOutAgainAsARoot) {
    SceneNode* pooled = nullptr;
    Take(0, &pooled);
    SceneNode& rider = scene.CreateNode("rider");
    rider.SetPosition({5, 0, 0});
    // The copy is still under the rider when the frame ends, so the pool has to deal with a node
    // that has a parent.
    pooled->SetParent(&rider, false);
    pool.PutBack(*pooled);
    Frames(1);
    SceneNode* again = nullptr;
    EXPECT_EQ(Take(2, &again), Lines{"enable at 2"});
    ASSERT_EQ(again, pooled);
    EXPECT_EQ(again->Parent(), nullptr);
    // The rider's offset of 5 must not show in the new position.
    EXPECT_EQ(again->Position(), (Vec3{2, 0, 0}));
    Ref<SceneNode> kept(*again);
    Destroy(rider);
    Frames(1);
    EXPECT_TRUE(kept) << "it no longer goes with the node it rode on";
}

TEST_F(NodePoolTest, CopiesDestroyedElsewhereAreNotHandedOutAndStrangersAreDestroyed) {
    SceneNode* lost = nullptr;
    Take(1, &lost);
    pool.PutBack(*lost);
    Frames(1);
    // Destroyed while it lies idle, so the pool must not hand out the freed node; the "create"
    // below shows that it built another.
    Destroy(*lost);
    Frames(1);
    SceneNode* fresh = nullptr;
    EXPECT_EQ(Take(2, &fresh), (Lines{"create", "enable at 2"}));

    SceneNode& stranger = scene.CreateNode("stranger");
    Ref<SceneNode> ref(stranger);
    pool.PutBack(stranger);
    Frames(1);
    EXPECT_FALSE(ref) << "a node the pool did not lend is destroyed, not kept";
    // Neither the destroyed copy nor the stranger counts as idle, and the fresh copy is still lent
    // out.
    EXPECT_EQ(pool.IdleCount(), 0);
}

TEST_F(NodePoolTest, ALoadStartsWithAnEmptyPool) {
    // The builder adds nothing, so any idle copy after the load could only be left over from
    // before it.
    scene.RegisterBuilder("Game", [](Scene&) {});
    SceneNode* before = nullptr;
    Take(1, &before);
    pool.PutBack(*before);
    Frames(1);
    ASSERT_EQ(pool.IdleCount(), 1);
    ASSERT_TRUE(scene.Load("Game"));
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_EQ(Take(3), (Lines{"create", "enable at 3"}));
}

} // namespace
} // namespace dh
