/*
 * Covers the one static slot per class through which managers are found. A component enters the
 * slot when it is created, a later one replaces it, and the slot reads null once its object is
 * freed. The slot outlives any single scene, so reloads and freed objects matter as much as the
 * first registration.
 */
#include "game/core/SingletonMono.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

class Manager : public SingletonMono<Manager> {};

// An island and its random variant share one slot, as the island classes do.
class Island : public SingletonMono<Island> {};
// It inherits Island's slot because the template argument stays Island; deriving from
// SingletonMono<RandomIsland> would give it a separate one.
class RandomIsland : public Island {};

// A manager with first-phase work of its own sees itself registered.
class Chooser : public SingletonMono<Chooser> {
public:
    void OnCreate() override {
        // The base call does the registering, so it has to come before anything that reads
        // Instance().
        SingletonMono<Chooser>::OnCreate();
        sawItself = Instance() == this;
    }
    bool sawItself = false;
};

TEST(SingletonMono, RegistersInTheFirstPhaseAndTheLastOneWins) {
    Scene scene;
    scene.RegisterBuilder("Game", [](Scene& s) {
        s.CreateNode("a").AddComponent<Manager>();
        s.CreateNode("b").AddComponent<Manager>();
        s.CreateNode("chooser").AddComponent<Chooser>();
    });
    scene.Load("Game");
    ASSERT_NE(Manager::Instance(), nullptr);
    // "b" is created after "a", so its registration overwrites the first.
    EXPECT_EQ(&Manager::Instance()->Node(), scene.FindNode("b"));
    EXPECT_TRUE(Chooser::Instance()->sawItself);
    // Neither manager is destroyed.
    EXPECT_NE(scene.FindNode("a")->GetComponent<Manager>(), nullptr);
}

TEST(SingletonMono, ReadsNoneOnceTheRegisteredObjectIsFreed) {
    Scene scene;
    FixedStepRunner runner(scene);
    SceneNode& node = scene.CreateNode("m");
    node.AddComponent<Manager>();
    Destroy(node);
    // Destroy only marks the node; the component stays reachable until the next frame frees it.
    EXPECT_NE(Manager::Instance(), nullptr);
    runner.RunFrames(1);
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST(SingletonMono, AReloadRegistersTheNewScenesManager) {
    Scene scene;
    FixedStepRunner runner(scene);
    scene.RegisterBuilder("Game", [](Scene& s) { s.CreateNode("m").AddComponent<Manager>(); });
    scene.Load("Game");
    scene.ReloadActive();
    runner.RunFrames(1);
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(scene.LoadCount(), 2);
    // The slot must hold the new scene's component, not be emptied when the old one goes.
    EXPECT_EQ(Manager::Instance(), scene.FindComponent<Manager>());
}

TEST(SingletonMono, ADerivedClassRegistersInItsBaseSlot) {
    Scene scene;
    scene.CreateNode("island").AddComponent<RandomIsland>();
    EXPECT_NE(dynamic_cast<RandomIsland*>(Island::Instance()), nullptr);
    Island::SetInstance(nullptr);
    EXPECT_EQ(Island::Instance(), nullptr);
}

} // namespace
} // namespace dh
