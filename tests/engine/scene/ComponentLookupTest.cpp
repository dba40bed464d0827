#include "engine/scene/ComponentCast.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace dh {
namespace {

struct Shape : Component {};
struct Round : Shape {};
struct Square : Shape {};
struct Label : Component {};
template <int N> struct Numbered : Component {};

// A node keeps the answers to the kinds it was last asked for; they must follow its
// components as they come and go, and as more kinds are asked than it keeps.
TEST(ComponentLookup, GetComponentFollowsTheComponentsAsTheyComeAndGo) {
    Scene scene;
    FixedStepRunner runner{scene};
    SceneNode& node = scene.CreateNode("n");
    EXPECT_EQ(node.GetComponent<Shape>(), nullptr);
    EXPECT_EQ(node.GetComponent<Label>(), nullptr);

    Label& label = node.AddComponent<Label>();
    Round& round = node.AddComponent<Round>();
    Square& square = node.AddComponent<Square>();
    EXPECT_EQ(node.GetComponent<Label>(), &label);
    EXPECT_EQ(node.GetComponent<Shape>(), &round) << "the first that is a Shape";
    EXPECT_EQ(node.GetComponent<Square>(), &square);

    // More kinds than a node keeps answers for, asked round and round.
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(node.GetComponent<Numbered<1>>(), nullptr);
        EXPECT_EQ(node.GetComponent<Numbered<2>>(), nullptr);
        EXPECT_EQ(node.GetComponent<Numbered<3>>(), nullptr);
        EXPECT_EQ(node.GetComponent<Label>(), &label);
        EXPECT_EQ(node.GetComponent<Shape>(), &round);
        EXPECT_EQ(node.GetComponent<Square>(), &square);
    }

    Destroy(round);
    EXPECT_EQ(node.GetComponent<Shape>(), &round) << "still there until the end of the frame";
    runner.RunFrames(1);
    EXPECT_EQ(node.GetComponent<Shape>(), &square);
    EXPECT_EQ(node.GetComponent<Round>(), nullptr);
    Round& again = node.AddComponent<Round>();
    EXPECT_EQ(node.GetComponent<Round>(), &again);
    EXPECT_EQ(node.GetComponent<Shape>(), &square);
    EXPECT_EQ(node.GetComponents<Shape>(), (std::vector<Shape*>{&square, &again}));
}

template <int... N> std::vector<Component*> AddNumbered(SceneNode& node, std::integer_sequence<int, N...>) {
    return {&node.AddComponent<Numbered<N>>()...};
}

// The cast remembers its answer per class, a few classes at a time: many classes asked
// in turn, and classes derived from the one asked for, must still get the right answer.
TEST(ComponentLookup, ComponentCastAnswersAsDynamicCastForManyClasses) {
    Scene scene;
    SceneNode& node = scene.CreateNode("n");
    std::vector<Component*> many = AddNumbered(node, std::make_integer_sequence<int, 48>{});
    Component& round = node.AddComponent<Round>();
    Component& square = node.AddComponent<Square>();
    Component& label = node.AddComponent<Label>();
    many.insert(many.end(), {&round, &square, &label});
    for (int pass = 0; pass < 2; ++pass)
        for (Component* c : many) {
            EXPECT_EQ(ComponentCast<Shape>(c), dynamic_cast<Shape*>(c));
            EXPECT_EQ(ComponentCast<Round>(c), dynamic_cast<Round*>(c));
            EXPECT_EQ(ComponentCast<Numbered<7>>(c), dynamic_cast<Numbered<7>*>(c));
            const Component* constant = c;
            EXPECT_EQ(ComponentCast<Label>(constant), dynamic_cast<const Label*>(constant));
        }
    EXPECT_EQ(ComponentCast<Shape>(static_cast<Component*>(nullptr)), nullptr);
}

} // namespace
} // namespace dh
