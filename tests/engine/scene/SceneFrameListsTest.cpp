#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace dh {
namespace {

std::vector<std::string> calls;

struct Updates : Component {
    std::string_view name;
    void OnUpdate() override { calls.push_back(std::string(name) + ".update"); }
};
struct LateOnly : Component {
    std::string_view name;
    void OnLateUpdate() override { calls.push_back(std::string(name) + ".late"); }
};
struct Silent : Component {};

// Components that do not update are dropped from the frame loop after their first
// frame; the others keep their order, the late update included, frame after frame.
TEST(SceneFrameLists, ComponentsWithoutUpdatesLeaveTheLoopAndTheOthersKeepTheirOrder) {
    calls.clear();
    Scene scene;
    SceneNode& n = scene.CreateNode("n");
    n.AddComponent<Updates>().name = "a";
    n.AddComponent<Silent>();
    n.AddComponent<LateOnly>().name = "b";
    n.AddComponent<Silent>();
    n.AddComponent<Updates>().name = "c";
    for (int frame = 0; frame < 3; ++frame)
        scene.Step(0.1f);
    const std::vector<std::string> frame{"a.update", "c.update", "b.late"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(calls, expected);

    // One added later joins at the end; a destroyed one is not called from then on.
    calls.clear();
    Updates& late = scene.CreateNode("m").AddComponent<Updates>();
    late.name = "d";
    Destroy(*n.GetComponent<LateOnly>());
    scene.Step(0.1f);
    scene.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.update", "c.update", "d.update", "a.update", "c.update",
                                               "d.update"}));
}

struct Mark : Component {
    int value = 0;
};
struct Tinted : Mark {};

TEST(SceneFrameLists, AKindsListHoldsItsLiveComponentsAndThoseDerivedFromIt) {
    Scene scene;
    SceneNode& root = scene.CreateNode("root");
    SceneNode& hidden = root.CreateChild("hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Mark>().value = 2;
    root.AddComponent<Mark>().value = 1;
    auto values = [&] {
        std::vector<int> out;
        for (const Mark* m : scene.ComponentsOfKind<Mark>())
            out.push_back(m->value);
        return out;
    };
    // Built from the scene at the first call: scene order, inactive nodes included.
    EXPECT_EQ(values(), (std::vector<int>{1, 2}));

    SceneNode& spawned = scene.CreateNode("spawned");
    spawned.AddComponent<Tinted>().value = 3;
    spawned.AddComponent<Silent>();
    EXPECT_EQ(values(), (std::vector<int>{1, 2, 3}));

    Destroy(hidden);
    EXPECT_EQ(values(), (std::vector<int>{1, 2, 3})) << "freed at the end of the frame, not before";
    scene.Step(0.1f);
    EXPECT_EQ(values(), (std::vector<int>{1, 3}));

    scene.RegisterBuilder("fresh", [](Scene& s) { s.CreateNode("only").AddComponent<Mark>().value = 9; });
    ASSERT_TRUE(scene.Load("fresh"));
    EXPECT_EQ(values(), (std::vector<int>{9}));
}

} // namespace
} // namespace dh
