/*
 * Covers random helpers: picking from a list, picking with one element excluded, and drawing
 * directions and rotations. Exclusion compares text forms, not identity, so distinct objects that
 * read the same are excluded together. Seeding the shared Random makes the draws repeatable.
 */
#include "game/core/Tools.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace dh {
namespace {

class Marker : public Component {};

TEST(Tools, RandomFromLisOfAnEmptyListIsTheDefault) {
    EXPECT_EQ(Tools::RandomFromLis(std::vector<Marker*>{}), nullptr);
    EXPECT_EQ(Tools::RandomFromLis(std::vector<Vec3>{}), Vec3{});
    EXPECT_EQ(Tools::RandomFromLis(std::vector<int>{}), 0);
    EXPECT_FALSE(Tools::RandomFromLis(std::vector<Ref<Marker>>{}));
}

TEST(Tools, RandomFromLisReachesEveryElementAndRemovesNone) {
    Random::Seed(7);
    std::vector<int> list = {4, 5, 6};
    std::map<int, int> seen;
    // An even pick gives about 100 hits per value, so more than 60 leaves slack for chance.
    for (int i = 0; i < 300; ++i)
        ++seen[Tools::RandomFromLis(list)];
    EXPECT_EQ(seen.size(), 3u);
    for (auto [value, count] : seen)
        EXPECT_GT(count, 60) << value;
    EXPECT_EQ(list.size(), 3u);
}

TEST(Tools, RandomFromLisWithExclusionAvoidsTheTextFormOfTheExcluded) {
    Scene scene;
    Marker* a = &scene.CreateNode("A").AddComponent<Marker>();
    Marker* b = &scene.CreateNode("B").AddComponent<Marker>();
    Marker* a2 = &scene.CreateNode("A").AddComponent<Marker>();
    Random::Seed(3);
    // Repeated because a single draw could avoid the excluded element by luck.
    for (int i = 0; i < 20; ++i) {
        // A list of one returns its element even when that is the excluded one.
        EXPECT_EQ(Tools::RandomFromLis(std::vector<Marker*>{a}, a), a);
        EXPECT_EQ(Tools::RandomFromLis(std::vector<Marker*>{a, b}, a), b);
        EXPECT_EQ(Tools::RandomFromLis(std::vector<Marker*>{b, a, a2}, a), b);
    }
    // Another object with A's name and type counts as A.
    EXPECT_EQ(Tools::RandomFromLis(std::vector<Marker*>{a, a2}, a), nullptr);
    EXPECT_EQ(Tools::RandomFromLis(std::vector<Marker*>{}, a), nullptr);
    EXPECT_EQ(TextForm(a), TextForm(a2));
    // A component and its own node share a name, so the type must be part of the text.
    EXPECT_NE(TextForm(a), TextForm(&a->Node()));
    EXPECT_EQ(TextForm(static_cast<Marker*>(nullptr)), "null");
}

TEST(Tools, ExclusionWorksOnTemplatesAndValuesByTheirText) {
    Template tree{"Tree", {}};
    Template rock{"Rock", {}};
    Template tree2{"Tree", {}};
    EXPECT_EQ(Tools::RandomFromLis(std::vector<Template>{tree, rock}, tree2).name, "Rock");
    EXPECT_EQ(Tools::RandomFromLis(std::vector<int>{1, 2}, 1), 2);
    // Both vectors read the same as the excluded one, which leaves none to pick.
    EXPECT_EQ(Tools::RandomFromLis(std::vector<Vec3>{{1, 2, 3}, {1, 2, 3}}, Vec3{1, 2, 3}), Vec3{});
}

TEST(Tools, RandomVector3IsAUnitDirection) {
    Random::Seed(11);
    std::set<std::tuple<float, float, float>> distinct;
    for (int i = 0; i < 200; ++i) {
        Vec3 v = Tools::RandomVector3();
        EXPECT_NEAR(v.Length(), 1.0f, 1e-5f);
        distinct.insert({v.x, v.y, v.z});
    }
    EXPECT_GT(distinct.size(), 190u);
}

TEST(Tools, RandomRotationDrawsXThenYThenZ) {
    Random::Seed(5);
    Quat q = Tools::RandomRotation();
    Random::Seed(5);
    // Separate statements fix the order of the draws; C++ leaves the evaluation order of function
    // arguments open.
    float x = Random::Range(0.0f, 360.0f);
    float y = Random::Range(0.0f, 360.0f);
    float z = Random::Range(0.0f, 360.0f);
    // If x and y were equal, drawing them in swapped order would go unnoticed.
    EXPECT_NE(x, y);
    EXPECT_EQ(q, Quat::Euler(x, y, z));
}

} // namespace
} // namespace dh
