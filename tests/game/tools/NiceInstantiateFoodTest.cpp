/*
 * Checks a layout tool that places a row of template copies evenly along a spline. SetObj lays the
 * row, SetSelectedObj hands existing nodes to it, Done lets go of it, and SetPatern reshapes the
 * spline itself. The tool remembers the current row in lastInstanceObj, and modifyLast decides
 * whether the next placement moves that row or makes another. Where a test destroys nodes, it runs
 * a frame before counting or placing again.
 */
#include "game/tools/NiceInstantiateFood.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace dh {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// The "model" child lets a test see that the builder really ran on the copy, not only that a node
// was created.
Template Named(const std::string& name) {
    return {name, [](SceneNode& root) { root.CreateChild("model"); }};
}

// A tool laying rows along a straight spline from (0, 3, 0) to (8, 5, 0) into a
// "resources" node, at the height 1.5.
class Placement : public ::testing::Test {
protected:
    Placement() {
        // Templates are picked at random, so a fixed seed makes a run repeatable.
        Random::Seed(11);
        spline = &scene.CreateNode("path").AddComponent<Spline>();
        // The spline climbs from 3 to 5 while the row is expected at 1.5 throughout, so
        // hightOffset must replace the spline's height and not be added to it.
        spline->SetPoints({{0, 3, 0}, {8, 5, 0}});
        parent = &scene.CreateNode("resources");
        // Off the origin on purpose: if the parent's offset got into the placement, the row would
        // not start at x = 0.
        parent->SetPosition({-1, 0, 2});
        tool = &scene.CreateNode("layout").AddComponent<NiceInstantiateFood>();
        tool->spline = spline;
        tool->prefabs = {Named("Rock"), Named("Tree")};
        tool->parent = parent;
        tool->hightOffset = 1.5f;
        tool->countInLine = 5;
    }

    std::vector<SceneNode*> Row() const {
        std::vector<SceneNode*> row;
        for (const Ref<SceneNode>& r : tool->lastInstanceObj)
            row.push_back(r.Get());
        return row;
    }
    // Every position of the row at the tool's height, evenly along the spline's x.
    void ExpectRowOnTheLine(float fromX, float toX) const {
        // ASSERT leaves only this helper, and the calling test goes on. It guards the indexing
        // below.
        ASSERT_EQ(static_cast<int>(tool->lastInstanceObj.size()), tool->countInLine);
        for (int i = 0; i < tool->countInLine; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(tool->lastInstanceObj[i]);
            // Both ends are included: five places from 0 to 8 give 0, 2, 4, 6 and 8. A count of 1
            // would divide by zero here, and the tool refuses such a row.
            float x =
                fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(tool->countInLine - 1);
            ExpectNear(tool->lastInstanceObj[i]->Position(), {x, 1.5f, 0});
        }
    }

    Scene scene;
    FixedStepRunner runner{scene};
    // These three point to objects owned by the scene.
    Spline* spline;
    SceneNode* parent;
    NiceInstantiateFood* tool;
};

TEST_F(Placement, LaysARowEvenlyAlongTheSplineAtItsHeightUnderTheParent) {
    tool->SetObj();
    ExpectRowOnTheLine(0, 8);
    EXPECT_EQ(parent->ChildCount(), 5);
    for (SceneNode* n : Row()) {
        EXPECT_EQ(n->Parent(), parent);
        // The spline slopes upwards, yet the copies stay upright and are not turned along it.
        EXPECT_LT(Quat::Angle(n->Rotation(), Quat::Identity()), 1e-3f);
        EXPECT_NE(n->FindChild("model"), nullptr);
    }
}

TEST_F(Placement, NeighboursDifferWheneverThereIsAChoice) {
    struct Case {
        std::vector<std::string> templates;
        std::set<std::string> allowed;
    };
    const Case cases[] = {
        {{"Rock"}, {"Rock(Clone)"}},
        {{"Rock", "Tree"}, {"Rock(Clone)", "Tree(Clone)"}},
        {{"Rock", "Tree", "Bush"}, {"Rock(Clone)", "Tree(Clone)", "Bush(Clone)"}},
    };
    // Twelve places and twenty seeds give 220 neighbouring pairs for each list, so a picker that
    // merely got lucky would hardly pass.
    tool->countInLine = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templates.size());
        tool->prefabs.clear();
        for (const std::string& name : c.templates)
            tool->prefabs.push_back(Named(name));
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            Random::Seed(seed);
            tool->SetObj();
            std::vector<SceneNode*> row = Row();
            for (size_t i = 0; i < row.size(); ++i) {
                EXPECT_TRUE(c.allowed.count(row[i]->Name())) << row[i]->Name();
                // With a single template repeats cannot be avoided, so only the names are checked.
                if (i > 0 && c.templates.size() > 1) {
                    EXPECT_NE(row[i]->Name(), row[i - 1]->Name());
                }
            }
        }
    }
}

TEST_F(Placement, AnotherRowOrTheSameRowMovedDependsOnModifyLastAndDone) {
    struct Case {
        const char* what;
        bool modifyLast;
        bool done;
        int children;
        bool sameRow;
    };
    // Ten children are two rows of five; five mean that the second call reused the first row.
    const Case cases[] = {
        {"a new row each time", false, false, 10, false},
        {"the row moved", true, false, 5, true},
        {"a new row after Done", true, true, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tool->modifyLast = c.modifyLast;
        spline->SetPoints({{0, 0, 0}, {8, 0, 0}});
        tool->SetObj();
        std::vector<SceneNode*> first = Row();
        if (c.done) {
            // Done only forgets the row. Its nodes stay under the parent, which is why ten are
            // counted afterwards.
            tool->Done();
            EXPECT_TRUE(tool->lastInstanceObj.empty());
        }
        spline->SetPoints({{-4, 0, 0}, {4, 0, 0}});
        tool->SetObj();
        EXPECT_EQ(parent->ChildCount(), c.children);
        ExpectRowOnTheLine(-4, 4);
        // Compares node addresses, so a new row standing in the same places would not pass for the
        // old one.
        EXPECT_EQ(Row() == first, c.sameRow);
        // A row that was let go must not follow the changed spline: its nodes still stand at 0, 2,
        // 4, 6 and 8.
        if (!c.sameRow)
            for (size_t i = 0; i < first.size(); ++i)
                ExpectNear(first[i]->Position(), {2.0f * i, 1.5f, 0});
        // Clears the parent so that the next case counts from zero.
        for (const auto& n : parent->Children())
            Destroy(*n);
        runner.RunFrames(1);
        // Without this the tool would carry references to the destroyed row into the next case.
        tool->Done();
    }
}

TEST_F(Placement, ASelectionBecomesTheRowAndIsCompletedOrLeftOver) {
    std::vector<Ref<SceneNode>> picked;
    // Two more than the row holds, far from the spline and each with its own z, so that a node
    // that moved can be told from one that stayed.
    for (int i = 0; i < 7; ++i) {
        SceneNode& n = scene.CreateNode("picked" + std::to_string(i));
        n.SetPosition({100, 0, static_cast<float>(i)});
        picked.emplace_back(&n);
    }
    // Outside modify mode a placement always starts afresh, so the selection stays put.
    tool->SetSelectedObj({picked[0], picked[1]});
    ExpectNear(picked[0]->Position(), {100, 0, 0});
    EXPECT_EQ(parent->ChildCount(), 5);
    for (const auto& n : parent->Children())
        Destroy(*n);
    runner.RunFrames(1);

    // Fewer than the row: the selection goes first along the line, the rest is made.
    tool->modifyLast = true;
    tool->SetSelectedObj({picked[0], picked[1]});
    ExpectRowOnTheLine(0, 8);
    EXPECT_EQ(tool->lastInstanceObj[0].Get(), picked[0].Get());
    EXPECT_EQ(tool->lastInstanceObj[1].Get(), picked[1].Get());
    // Two of the five places went to the selection, so three were made. The selected nodes are not
    // among the parent's children.
    EXPECT_EQ(parent->ChildCount(), 3);

    // More than the row: the ones beyond it keep their places.
    tool->SetSelectedObj(picked);
    // The whole selection is remembered, although only the first countInLine nodes are placed.
    EXPECT_EQ(tool->lastInstanceObj.size(), 7u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(tool->lastInstanceObj[i]->Position().x, 2.0f * i, 1e-3f);
    ExpectNear(picked[5]->Position(), {100, 0, 5});
    ExpectNear(picked[6]->Position(), {100, 0, 6});
    // The three copies made earlier are left where they are, and no new ones were needed.
    EXPECT_EQ(parent->ChildCount(), 3);
}

TEST_F(Placement, AnObjectDeletedFromTheRowIsMadeAgainInItsPlace) {
    tool->modifyLast = true;
    tool->SetObj();
    std::vector<SceneNode*> before = Row();
    Destroy(*before[2]);
    runner.RunFrames(1);
    tool->SetObj();
    ExpectRowOnTheLine(0, 8);
    EXPECT_EQ(parent->ChildCount(), 5);
    std::vector<SceneNode*> after = Row();
    // Index 2 is left out because that node is the replacement. The old pointer to it is no longer
    // valid and must not be used.
    for (size_t i : {0u, 1u, 3u, 4u})
        EXPECT_EQ(after[i], before[i]);
}

TEST_F(Placement, APatternReshapesTheSplineFromItsFirstPointInWorldSpace) {
    // The node is moved and turned so that local and world coordinates differ. Pattern points
    // taken as local would come out rotated by 90 degrees.
    spline->Node().SetPosition({10, 0, 0});
    spline->Node().SetEulerAngles({0, 90, 0});
    spline->SetPoints({{1, 0, 0}, {5, 0, 5}});
    // Read before SetPatern, which replaces the points.
    const Vec3 origin = spline->WorldPoints().front();
    tool->points = {{{{0, 0, 0}, {1, 0, 0}}}, {{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}}};
    tool->paternIndex = 1;
    tool->SetPatern();
    std::vector<Vec3> shaped = spline->WorldPoints();
    ASSERT_EQ(shaped.size(), 3u);
    // Pattern points are offsets from the old first point along the world axes: (4, 0, 4) ends up
    // at origin + (4, 0, 4).
    ExpectNear(shaped[0], origin);
    ExpectNear(shaped[1], origin + Vec3{4, 0, 0});
    ExpectNear(shaped[2], origin + Vec3{4, 0, 4});

    // A spline with no points is laid from its node.
    spline->SetPoints({});
    tool->paternIndex = 0;
    tool->SetPatern();
    shaped = spline->WorldPoints();
    ASSERT_EQ(shaped.size(), 2u);
    // With no first point to start from, the node's position (10, 0, 0) is the base, and the
    // pattern's second point (1, 0, 0) lands at (11, 0, 0).
    ExpectNear(shaped[0], {10, 0, 0});
    ExpectNear(shaped[1], {11, 0, 0});
}

TEST_F(Placement, WhatItCannotDoItRefusesWithALogLine) {
    struct Case {
        const char* what;
        void (*setUp)(NiceInstantiateFood&);
        void (*call)(NiceInstantiateFood&);
        const char* logged;
    };
    const Case cases[] = {
        {"a row of one", [](NiceInstantiateFood& t) { t.countInLine = 1; },
         [](NiceInstantiateFood& t) { t.SetObj(); },
         "[placement] layout: countInLine is 1, a row needs at least 2"},
        {"no spline", [](NiceInstantiateFood& t) { t.spline = nullptr; },
         [](NiceInstantiateFood& t) { t.SetObj(); }, "[placement] layout: no spline to place along"},
        {"no templates", [](NiceInstantiateFood& t) { t.prefabs.clear(); },
         [](NiceInstantiateFood& t) { t.SetObj(); }, "[placement] layout: no template to place"},
        {"no such pattern", [](NiceInstantiateFood& t) { t.paternIndex = 2; },
         [](NiceInstantiateFood& t) { t.SetPatern(); }, "[placement] layout: no pattern 2 among 0"},
        {"no spline to reshape", [](NiceInstantiateFood& t) { t.spline = nullptr; },
         [](NiceInstantiateFood& t) { t.SetPatern(); }, "[placement] layout: no spline to reshape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the previous case changed. paternIndex is not reset, so the last case still
        // has index 2 and shows that a missing spline is reported before a missing pattern.
        tool->spline = spline;
        tool->prefabs = {Named("Rock")};
        tool->countInLine = 5;
        c.setUp(*tool);
        LogCapture log;
        c.call(*tool);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.logged});
        // A refused call must have no partial effect: no copies under the parent, and the spline
        // keeps its two points.
        EXPECT_EQ(parent->ChildCount(), 0);
        EXPECT_EQ(spline->Points().size(), 2u);
    }
}

} // namespace
} // namespace dh
