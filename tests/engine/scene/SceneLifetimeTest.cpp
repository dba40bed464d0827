/*
 * Runs a small scene frame by frame and compares the hooks its components received with an
 * expected list. Recorder components append "label:hook" lines through the journal pointer, which
 * the fixture aims at its own vector for the length of one test, so the lines stand in call order.
 * Tests about a later moment run their set-up first, clear the list and then act. Objects
 * destroyed on the way are watched through Ref, since a plain reference would dangle once the
 * frame ends.
 */
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

// Null outside a test. TearDown clears it before the fixture's members are destroyed, so a hook
// that fires while the scene goes down writes nothing.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives to the journal, prefixed with its label.
class Recorder : public Component {
public:
    explicit Recorder(std::string l) : label(std::move(l)) {}
    std::function<void(Recorder&)> onCreate;

    void OnCreate() override {
        Note("create");
        if (onCreate)
            onCreate(*this);
    }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* hook) {
        if (journal)
            journal->push_back(label + ":" + hook);
    }
    std::string label;
};

class SceneLifetime : public ::testing::Test {
protected:
    void SetUp() override { journal = &lines; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> lines;
    Scene scene;
    FixedStepRunner runner{scene};
};

TEST_F(SceneLifetime, RefsReadNoneFromTheEndOfTheFrameOfDestructionAndNotBefore) {
    SceneNode& node = scene.CreateNode("unit");
    auto& rec = node.AddComponent<Recorder>("u");
    Ref<SceneNode> nodeRef(node);
    Ref<Recorder> recRef(rec);
    Destroy(node);
    EXPECT_TRUE(nodeRef);
    EXPECT_TRUE(recRef);
    EXPECT_TRUE(node.IsDestroying());
    runner.RunFrames(1);
    EXPECT_FALSE(nodeRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(nodeRef.Get(), nullptr);
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(SceneLifetime, DestroyingANodeDisablesThenDestroysItsWholeSubtree) {
    SceneNode& root = scene.CreateNode("root");
    root.AddComponent<Recorder>("a");
    root.CreateChild("child").AddComponent<Recorder>("b");
    Ref<SceneNode> child(root.Child(0));
    runner.RunFrames(1);
    lines.clear();
    Destroy(root);
    runner.RunFrames(1);
    EXPECT_FALSE(child);
    // Destroy only marks the tree, so the frame still updates both components. At its end the
    // whole subtree is disabled, parent first, before the first OnDestroy runs, so neither
    // component is destroyed while the other is still enabled.
    std::vector<std::string> expected = {"a:update",  "b:update",  "a:late",    "b:late",
                                         "a:disable", "b:disable", "a:destroy", "b:destroy"};
    EXPECT_EQ(lines, expected);
}

TEST_F(SceneLifetime, DelayedDestructionWaitsForItsGameTime) {
    SceneNode& node = scene.CreateNode("piece");
    Ref<SceneNode> ref(node);
    scene.Destroy(node, 0.5f);
    runner.RunFrames(29); // 29/60 s < 0.5 s
    EXPECT_TRUE(ref);
    // The 30th frame brings game time to 30/60 = 0.5 s, and the node goes at the end of that same
    // frame.
    runner.RunFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(SceneLifetime, DestroyingAComponentLeavesItsNode) {
    SceneNode& node = scene.CreateNode("n");
    auto& rec = node.AddComponent<Recorder>("r");
    Ref<Recorder> ref(rec);
    Destroy(rec);
    runner.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(node.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(scene.Roots().size(), 1u);
}

TEST_F(SceneLifetime, StartUpRunsAllFirstPhasesThenEnablesThenSecondPhases) {
    Template island{"Island", [](SceneNode& root) { root.AddComponent<Recorder>("island"); }};
    scene.RegisterBuilder("Game", [&](Scene& s) {
        // onCreate is assigned after AddComponent has returned and still takes effect, so a
        // component added by a builder does not get OnCreate inside AddComponent.
        auto& manager = s.CreateNode("manager").AddComponent<Recorder>("manager");
        // The manager spawns the island in its first phase: the copy's first phase runs at once.
        manager.onCreate = [&](Recorder& self) { self.GetScene().Spawn(island, Vec3{}, Quat::Identity()); };
        s.CreateNode("board").AddComponent<Recorder>("board");
    });
    ASSERT_TRUE(scene.Load("Game"));
    // Load returns with the starts done, without a frame. The island's create and enable sit
    // between manager:create and board:create because Spawn runs them on the spot, yet its start
    // waits behind those of the two nodes the builder made.
    std::vector<std::string> expected = {"manager:create", "island:create",  "island:enable",
                                         "board:create",   "manager:enable", "board:enable",
                                         "manager:start",  "board:start",    "island:start"};
    EXPECT_EQ(lines, expected);
    EXPECT_NE(scene.FindNode("Island(Clone)"), nullptr);
}

// Spawns a copy of a template from its update, once.
class Spawner : public Component {
public:
    Template tpl;
    bool done = false;
    void OnUpdate() override {
        if (done)
            return;
        done = true;
        GetScene().Spawn(tpl, Vec3{1, 2, 3}, Quat::Identity());
        // Written after Spawn returns, which separates the hooks that ran inside the call from
        // those that came later.
        if (journal)
            journal->push_back("spawned");
    }
};

TEST_F(SceneLifetime, ACopySpawnedMidFrameCreatesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto& spawner = scene.CreateNode("spawner").AddComponent<Spawner>();
    spawner.tpl = {"Unit", [](SceneNode& root) { root.AddComponent<Recorder>("copy"); }};
    runner.RunFrames(2);
    // No late update for a component that has not started yet.
    std::vector<std::string> expected = {"copy:create", "copy:enable", "spawned",
                                         "copy:start",  "copy:update", "copy:late"};
    EXPECT_EQ(lines, expected);
    SceneNode* copy = scene.FindNode("Unit(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Position(), (Vec3{1, 2, 3}));
}

TEST_F(SceneLifetime, ComponentsOnAnInactiveNodeWakeWhenItIsActivated) {
    SceneNode& parent = scene.CreateNode("parent");
    parent.SetActive(false);
    parent.CreateChild("cell").AddComponent<Recorder>("cell");
    runner.RunFrames(1);
    EXPECT_TRUE(lines.empty());
    parent.SetActive(true);
    // No frame runs between activation and this check: SetActive wakes the child before it
    // returns, and the start is left for the next frame.
    EXPECT_EQ(lines, (std::vector<std::string>{"cell:create", "cell:enable"}));
    lines.clear();
    runner.RunFrames(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"cell:start", "cell:update", "cell:late"}));
    lines.clear();
    parent.SetActive(false);
    EXPECT_EQ(lines, (std::vector<std::string>{"cell:disable"}));
    EXPECT_FALSE(parent.Child(0).ActiveInHierarchy());
    // Switching the parent off leaves the child's own flag set, so the two questions give
    // different answers here.
    EXPECT_TRUE(parent.Child(0).ActiveSelf());
}

// Frames in which nothing comes and nothing is enabled skip the pass over the waiting
// starts; an enable after such frames must still start the component in the next one.
TEST_F(SceneLifetime, AComponentEnabledAfterQuietFramesStartsBeforeItsFirstUpdate) {
    auto& early = scene.CreateNode("early").AddComponent<Recorder>("early");
    auto& late = scene.CreateNode("late").AddComponent<Recorder>("late");
    late.SetEnabled(false);
    runner.RunFrames(3);
    lines.clear();
    early.SetEnabled(false);
    late.SetEnabled(true);
    early.SetEnabled(true);
    runner.RunFrames(1);
    // No early:start appears: a component that has started once is not started again after being
    // disabled and enabled. late:start precedes both updates, and the updates follow the order of
    // creation, not of enabling.
    EXPECT_EQ(lines, (std::vector<std::string>{"early:disable", "late:enable", "early:enable", "late:start",
                                               "early:update", "late:update", "early:late", "late:late"}));
}

TEST_F(SceneLifetime, DelayedCallsRunAfterTheirDelayAndDieWithTheirOwner) {
    auto& a = scene.CreateNode("a").AddComponent<Recorder>("a");
    auto& b = scene.CreateNode("b").AddComponent<Recorder>("b");
    int aCalls = 0, bCalls = 0;
    a.Invoke([&] { ++aCalls; }, 0.1f);
    b.Invoke([&] { ++bCalls; }, 0.1f);
    Destroy(b.Node());
    // 5/60 s is about 0.083 s, short of the delay, and 7/60 s is about 0.117 s, past it. The sixth
    // frame would land on 0.1 s itself, where rounding decides.
    runner.RunFrames(5);
    EXPECT_EQ(aCalls, 0);
    runner.RunFrames(2);
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 0);
}

TEST_F(SceneLifetime, ReloadRebuildsEverythingFromTheBuilderAtTheEndOfTheFrame) {
    int builds = 0;
    scene.RegisterBuilder("Game", [&](Scene& s) {
        ++builds;
        s.CreateNode("board").AddComponent<Recorder>("board");
    });
    ASSERT_TRUE(scene.Load("Game"));
    Ref<SceneNode> oldBoard(scene.FindNode("board"));
    scene.CreateNode("extra");
    scene.ReloadActive();
    EXPECT_TRUE(oldBoard);
    lines.clear();
    runner.RunFrames(1);
    EXPECT_FALSE(oldBoard);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(scene.LoadCount(), 2);
    EXPECT_EQ(scene.FindNode("extra"), nullptr);
    ASSERT_NE(scene.FindNode("board"), nullptr);
    // The old board finishes its frame and is torn down before the builder's new one is created.
    // The new board is enabled and started within the same RunFrames call but not yet updated.
    std::vector<std::string> expected = {"board:update", "board:late",   "board:disable", "board:destroy",
                                         "board:create", "board:enable", "board:start"};
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(scene.Load("Missing"));
}

} // namespace
} // namespace dh
