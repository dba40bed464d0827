/*
 * Checks which pairs of overlapping colliders are reported, when, in what order and to whom. Nodes
 * carry a listener that writes each hook it hears as a line of text; a test changes the scene,
 * runs one frame and compares the lines with the expected ones. The first tests fix the rules for
 * a pair, the middle ones compare the engine's pair search with a plain check of all pairs, and
 * the last ones deal with colliders that leave, handlers that change the scene and reloads. Within
 * a frame the order of lines matters, except in the crowd tests, which sort them first.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dh {
namespace {

// Writes "<own node>:<hook>:<other node>" for every trigger hook it hears.
class Listener : public Component {
public:
    // Keeps a reference, so several listeners share one journal and their lines interleave in
    // delivery order. The journal must exist for as long as hooks can still be called.
    explicit Listener(std::vector<std::string>& j) : journal(j) {}
    // Optional extra work for a test, run after the line is written; the enter is therefore on
    // record even if the handler destroys or disables something.
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        Note("enter", other);
        if (onEnter)
            onEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }

private:
    void Note(const char* hook, Collider& other) {
        journal.push_back(Node().Name() + ":" + hook + ":" + other.Node().Name());
    }
    std::vector<std::string>& journal;
};

using Lines = std::vector<std::string>;

class PhysicsTrigger : public ::testing::Test {
protected:
    // A node with a collider of type T and a listener.
    template <class T> T& Add(const std::string& name, Vec3 position, bool trigger) {
        SceneNode& n = scene.CreateNode(name);
        n.SetPosition(position);
        T& c = n.AddComponent<T>();
        // Set after the collider was added, so the role must be read when a step runs and not
        // fixed when the collider is enabled.
        c.isTrigger = trigger;
        n.AddComponent<Listener>(lines);
        return c;
    }
    // A crowd's member number i: sphere, box and capsule in turn, every fourth a trigger,
    // with a listener.
    Collider& AddCrowdMember(SceneNode& n, int i) {
        // Shape and role repeat with periods 3 and 4, which share no factor, so triggers come in
        // all three shapes: member 0 is a sphere, 4 a box, 8 a capsule.
        Collider* c = nullptr;
        if (i % 3 == 0)
            c = &n.AddComponent<SphereCollider>();
        else if (i % 3 == 1)
            c = &n.AddComponent<BoxCollider>();
        else
            c = &n.AddComponent<CapsuleCollider>();
        c->isTrigger = i % 4 == 0;
        n.AddComponent<Listener>(lines);
        return *c;
    }
    // Returns just the lines of this one frame, since the journal is emptied first. The tests
    // count on a frame holding one physics step: a lasting pair gives one stay per side.
    Lines Frame() {
        lines.clear();
        runner.RunFrames(1);
        return lines;
    }

    // Declared before the scene so that it is destroyed after it; the listeners in the scene refer
    // to it. The runner comes last because it is built from the scene.
    Lines lines;
    Scene scene;
    FixedStepRunner runner{scene};
};

TEST_F(PhysicsTrigger, EnterOnceThenStayEachStepThenExitBothSidesHearingTheOther) {
    // The boat reaches to x = 2 and the unit has radius 0.5, so they overlap while the unit's x is
    // below 2.5: 2.3 is in, 2.6 is out.
    Add<BoxCollider>("boat", {0, 0, 0}, true).size = {4, 2, 4};
    SphereCollider& unit = Add<SphereCollider>("unit", {10, 0, 0}, false);
    EXPECT_EQ(Frame(), Lines{});
    unit.Node().SetPosition({2.3f, 0, 0});
    EXPECT_EQ(Frame(), (Lines{"boat:enter:unit", "unit:enter:boat"}));
    EXPECT_EQ(Frame(), (Lines{"boat:stay:unit", "unit:stay:boat"}));
    // Moving about inside the zone is still the same overlap: a stay, not a new enter.
    unit.Node().SetPosition({1, 0, 1});
    EXPECT_EQ(Frame(), (Lines{"boat:stay:unit", "unit:stay:boat"}));
    unit.Node().SetPosition({2.6f, 0, 0});
    EXPECT_EQ(Frame(), (Lines{"boat:exit:unit", "unit:exit:boat"}));
    EXPECT_EQ(Frame(), Lines{});
    // After an exit the pair is forgotten, so coming back is an enter again.
    unit.Node().SetPosition({0, 0, 0});
    EXPECT_EQ(Frame(), (Lines{"boat:enter:unit", "unit:enter:boat"}));
}

TEST_F(PhysicsTrigger, OnlyPairsWithATriggerReport) {
    Add<SphereCollider>("plainA", {0, 0, 0}, false);
    // The balls overlap, 0.5 apart with radii of 0.5, so the silence is due to the missing trigger
    // and not to distance.
    Add<SphereCollider>("plainB", {0.5f, 0, 0}, false);
    EXPECT_EQ(Frame(), Lines{}) << "two plain colliders never report";
    Add<SphereCollider>("zone", {10, 0, 0}, true);
    Add<SphereCollider>("zone2", {10.5f, 0, 0}, true);
    EXPECT_EQ(Frame(), (Lines{"zone:enter:zone2", "zone2:enter:zone"})) << "two triggers do";
}

// Standing triggers (a crowd of trees on one spot) never pair with each other, only with
// what moves among them; a static one still meets a moving one.
TEST_F(PhysicsTrigger, StaticCollidersPairOnlyWithOnesThatAreNot) {
    for (const char* name : {"treeA", "treeB", "treeC"})
        Add<SphereCollider>(name, {0, 0, 0}, true).isStatic = true;
    EXPECT_EQ(Frame(), Lines{});
    Add<SphereCollider>("axe", {0.5f, 0, 0}, false);
    // Each pair is told to both sides before the next pair begins, the collider that was enabled
    // first hearing first.
    EXPECT_EQ(Frame(), (Lines{"treeA:enter:axe", "axe:enter:treeA", "treeB:enter:axe", "axe:enter:treeB",
                              "treeC:enter:axe", "axe:enter:treeC"}));
}

// A fixed plain collider (a rock) is worth a look only while a trigger that moves is about.
TEST_F(PhysicsTrigger, AFixedPlainColliderMeetsOnlyATriggerThatMoves) {
    Add<SphereCollider>("rock", {0, 0, 0}, false).isStatic = true;
    Add<SphereCollider>("tree", {0.5f, 0, 0}, true).isStatic = true;
    // Exactly 1 from the tree, the sum of the two radii, so touching already counts as
    // overlapping. With the rock it makes no pair, as neither is a trigger.
    Add<SphereCollider>("crate", {-0.5f, 0, 0}, false);
    EXPECT_EQ(Frame(), (Lines{"tree:enter:crate", "crate:enter:tree"}));
    Add<SphereCollider>("axe", {0, 0.5f, 0}, true);
    // Enters of a step are delivered before its stays, which is why the older pair of tree and
    // crate comes last.
    EXPECT_EQ(Frame(), (Lines{"rock:enter:axe", "axe:enter:rock", "tree:enter:axe", "axe:enter:tree",
                              "crate:enter:axe", "axe:enter:crate", "tree:stay:crate", "crate:stay:tree"}));
}

// Volumes are kept from step to step while nothing moves; each kind of change must still
// reach the next step: of the collider's node, of a node above it, or of the shape itself.
TEST_F(PhysicsTrigger, AVolumeFollowsEveryChangeOfItsNodeItsParentsAndItsShape) {
    using Make = std::function<Collider&(SceneNode & child)>; // a trigger on the child
    using Change = std::function<void(SceneNode & parent, SceneNode & child, Collider & c)>;
    // One way of bringing a trigger onto a unit: before prepares the placing, change is the single
    // thing that differs between the two steps.
    struct Case {
        std::string name;
        Make make;
        Change before; // placed so, a step runs first
        Change change; // then this alone brings the trigger onto the unit
    };
    Make sphere = [](SceneNode& n) -> Collider& { return n.AddComponent<SphereCollider>(); };
    Change none = [](SceneNode&, SceneNode&, Collider&) {};
    // The unit is a ball of radius 0.5 at x = 5, so a trigger has to reach x = 4.5. The cases get
    // there by moving to 4.5 or by growing to 4.6.
    const std::vector<Case> cases = {
        {"child moved", sphere, none,
         [](SceneNode&, SceneNode& child, Collider&) {
             child.SetLocalPosition({4.5f, 0, 0});
         }},
        {"parent moved", sphere, none,
         [](SceneNode& parent, SceneNode&, Collider&) {
             parent.SetPosition({4.5f, 0, 0});
         }},
        {"parent turned", sphere,
         [](SceneNode&, SceneNode& child, Collider&) {
             // Waits on the z axis, away from the unit; the parent's quarter turn about y swings
             // it to x = 4.5 without touching the child's local position.
             child.SetLocalPosition({0, 0, 4.5f});
         },
         [](SceneNode& parent, SceneNode&, Collider&) {
             parent.SetEulerAngles({0, 90, 0});
         }},
        {"parent scaled", sphere,
         [](SceneNode&, SceneNode& child, Collider&) {
             // At x = 2 it reaches 2.5. Doubling the parent doubles both the offset and the
             // radius, 4 + 1 = 5, and that is past 4.5.
             child.SetLocalPosition({2.0f, 0, 0});
         },
         [](SceneNode& parent, SceneNode&, Collider&) {
             parent.SetLocalScale({2, 2, 2});
         }},
        {"radius grown", sphere, none,
         [](SceneNode&, SceneNode&, Collider& c) { static_cast<SphereCollider&>(c).radius = 4.6f; }},
        {"centre shifted", sphere, none,
         [](SceneNode&, SceneNode&, Collider& c) {
             static_cast<SphereCollider&>(c).center = {4.5f, 0, 0};
         }},
        {"box grown", [](SceneNode& n) -> Collider& { return n.AddComponent<BoxCollider>(); }, none,
         [](SceneNode&, SceneNode&, Collider& c) {
             // Half of 9.2 is 4.6, just past the unit's near side.
             static_cast<BoxCollider&>(c).size = {9.2f, 1, 1};
         }},
        {"capsule laid along x",
         [](SceneNode& n) -> Collider& {
             CapsuleCollider& capsule = n.AddComponent<CapsuleCollider>();
             // Upright, the length points along y and cannot reach the unit; turned to x, the same
             // half length of 4.6 does.
             capsule.height = 9.2f;
             return capsule;
         },
         none,
         [](SceneNode&, SceneNode&, Collider& c) {
             static_cast<CapsuleCollider&>(c).direction = CapsuleCollider::Direction::X;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        FixedStepRunner steps(s);
        Lines heard;
        SceneNode& parent = s.CreateNode("parent");
        SceneNode& child = parent.CreateChild("zone");
        Collider& zone = c.make(child);
        zone.isTrigger = true;
        // The unit gets no listener, so one line is expected and not two.
        child.AddComponent<Listener>(heard);
        SceneNode& unit = s.CreateNode("unit");
        unit.SetPosition({5, 0, 0});
        unit.AddComponent<SphereCollider>();
        c.before(parent, child, zone);
        // This step makes the engine work out the volume in its old state; without it the change
        // would be part of the first look and a stale volume would go unnoticed.
        steps.RunFrames(1);
        ASSERT_EQ(heard, Lines{}) << "nothing may overlap before the change";
        c.change(parent, child, zone);
        steps.RunFrames(1);
        EXPECT_EQ(heard, Lines{"zone:enter:unit"});
    }
}

TEST_F(PhysicsTrigger, CollidersOnOneNodeDoNotPair) {
    SphereCollider& body = Add<SphereCollider>("unit", {0, 0, 0}, false);
    // This trigger lies exactly on the node's plain collider and would pair with it if they were
    // on different nodes.
    body.Node().AddComponent<SphereCollider>().isTrigger = true;
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(PhysicsTrigger, TheExactShapeDecidesNotItsBounds) {
    BoxCollider& zone = Add<BoxCollider>("zone", {0, 0, 0}, true);
    zone.size = {2, 2, 2};
    zone.Node().SetEulerAngles({0, 45, 0});
    // Turned by 45 degrees the box's bounds reach 1.41 on x and z, which takes in (1.2, 1.2). Its
    // face is 1 from the middle and the unit 1.70, so 0.70 lies between them, more than the radius
    // of 0.3.
    CapsuleCollider& unit = Add<CapsuleCollider>("unit", {1.2f, 0, 1.2f}, false);
    unit.radius = 0.3f;
    EXPECT_EQ(Frame(), Lines{}) << "inside the turned box's bounds, outside the box";
    // Straight again, the box has its corner at (1, 1), about 0.28 from the capsule's axis and so
    // within 0.3.
    zone.Node().SetEulerAngles({0, 0, 0});
    EXPECT_EQ(Frame(), (Lines{"zone:enter:unit", "unit:enter:zone"}));
}

// The sweep only compares colliders whose ranges meet on one axis; it must find exactly
// the pairs that comparing everything with everything finds.
TEST_F(PhysicsTrigger, CrowdedIslandFindsThePairsAnAllPairsCheckFinds) {
    // A fixed seed gives the same crowd on each run, so a failure can be repeated.
    Random::Seed(11);
    std::vector<Collider*> all;
    for (int i = 0; i < 120; ++i) {
        SceneNode& n = scene.CreateNode(std::to_string(i));
        n.SetPosition({Random::Range(-7.5f, 7.5f), Random::Range(0.0f, 1.0f), Random::Range(-12.5f, 12.5f)});
        n.SetEulerAngles({Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0});
        all.push_back(&AddCrowdMember(n, i));
    }
    Lines expected;
    // Each pair is looked at once, j starting after i, and gives two lines, one per side. The
    // colliders all stand on different nodes and none is static here, so the trigger rule and the
    // exact overlap are all that has to be asked.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            if ((all[i]->isTrigger || all[j]->isTrigger) &&
                Volume::Overlap(all[i]->WorldVolume(), all[j]->WorldVolume())) {
                expected.push_back(all[i]->Node().Name() + ":enter:" + all[j]->Node().Name());
                expected.push_back(all[j]->Node().Name() + ":enter:" + all[i]->Node().Name());
            }
    ASSERT_GT(expected.size(), 20u) << "the layout should be crowded enough to mean something";
    Lines got = Frame();
    // The sweep may find pairs in another order than the double loop, so both lists are sorted; a
    // pair reported twice would still show as an extra line.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}

// Each step starts its sweep from the last step's order and keeps the answers for pairs
// that did not move. A crowd that walks about, with colliders switched off and on,
// destroyed and added, must still meet exactly the pairs an all-pairs check finds, step
// after step: enters for new pairs, exits for pairs that came apart.
TEST_F(PhysicsTrigger, AWalkingCrowdMeetsThePairsAnAllPairsCheckFindsStepAfterStep) {
    Random::Seed(5);
    std::vector<Collider*> all;
    // Adds a member at a random place and files it in the list that the all-pairs check walks. All
    // stand at y = 0 on a small square, so that pairs form and part often.
    auto add = [&](int i) {
        SceneNode& n = scene.CreateNode(std::to_string(i));
        n.SetPosition({Random::Range(-4.0f, 4.0f), 0.0f, Random::Range(-4.0f, 4.0f)});
        n.SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
        Collider& c = AddCrowdMember(n, i);
        c.isStatic = i % 5 == 0; // standing still, though some are moved below all the same
        all.push_back(&c);
    };
    for (int i = 0; i < 40; ++i)
        add(i);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The reference answer for the present moment: tests each pair with the pairing rules written
    // out, and returns the names sorted so that two steps can be compared by binary search.
    auto overlapping = [&] {
        Pairs pairs;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                const Collider* a = all[i];
                const Collider* b = all[j];
                // The engine's conditions in plain form: both enabled, at least one trigger, not
                // both static, and the exact shapes overlapping.
                if (!a->Enabled() || !b->Enabled() || (!a->isTrigger && !b->isTrigger) ||
                    (a->isStatic && b->isStatic) || !Volume::Overlap(a->WorldVolume(), b->WorldVolume()))
                    continue;
                // The smaller name goes first, so a pair is written the same way in each step. The
                // order is that of text, where "10" comes before "9"; it only has to be
                // consistent.
                pairs.emplace_back(std::min(a->Node().Name(), b->Node().Name()),
                                   std::max(a->Node().Name(), b->Node().Name()));
            }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    };
    Pairs before;
    int seen = 0;
    for (int step = 0; step < 60; ++step) {
        Lines got = Frame();
        // Taken after the frame and before anything is moved below, so it sees the same positions
        // as the step did.
        Pairs now = overlapping();
        Lines expected;
        // Pairs that are here now and were not before must enter; the next loop finds those that
        // were here before and are gone, which must exit.
        for (const auto& [a, b] : now)
            if (!std::binary_search(before.begin(), before.end(), std::pair{a, b}))
                expected.insert(expected.end(), {a + ":enter:" + b, b + ":enter:" + a});
        for (const auto& [a, b] : before)
            if (!std::binary_search(now.begin(), now.end(), std::pair{a, b}))
                expected.insert(expected.end(), {a + ":exit:" + b, b + ":exit:" + a});
        // Stays say nothing about change, so they are dropped and the lines left are the enters
        // and exits.
        std::erase_if(got, [](const std::string& line) { return line.find(":stay:") != std::string::npos; });
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(got, expected) << "step " << step;
        seen += static_cast<int>(now.size());
        // Must come before the changes below: the removal of a destroyed member's pairs works on
        // this list.
        before = now;
        // Most walk a little; some cross the whole crowd, so the sweep order changes.
        for (size_t i = 0; i < all.size(); ++i) {
            SceneNode& n = all[i]->Node();
            // Every seventh member may go up to 3 along each axis, in a square 8 wide at the
            // start; the others go up to 0.3.
            float stride = i % 7 == 0 ? 3.0f : 0.3f;
            n.SetPosition(n.Position() +
                          Vec3{Random::Range(-stride, stride), 0.0f, Random::Range(-stride, stride)});
        }
        // Switches one member off after steps 4, 13, 22 and so on; four steps later all are
        // switched on again. Its pairs drop out of the reference, so exits are expected, and later
        // enters if it still overlaps.
        if (step % 9 == 4)
            all[static_cast<size_t>(step) % all.size()]->SetEnabled(false);
        if (step % 9 == 8)
            for (Collider* c : all)
                c->SetEnabled(true);
        if (step % 13 == 6) {
            // Destroyed: its pairs end without an exit, and it leaves the crowd.
            Collider* gone = all[static_cast<size_t>(step) % all.size()];
            // Erasing keeps the list sorted, as the binary searches need it. A pair left in here
            // would be expected to exit in the next step.
            for (auto it = before.begin(); it != before.end();)
                it = (it->first == gone->Node().Name() || it->second == gone->Node().Name())
                         ? before.erase(it)
                         : it + 1;
            Destroy(gone->Node());
            // The pointer must leave the list before the next frame, since the collider is freed
            // and the reference check would read it.
            std::erase(all, gone);
            // Numbers from 100 up do not clash with the first 40 names, and each step gives a new
            // one, so the newcomer is not mistaken for an earlier member.
            add(100 + step);
        }
    }
    // Guards against a hollow success: with hardly any overlaps, empty lists would agree with
    // empty lists.
    EXPECT_GT(seen, 100) << "the crowd should be close enough to mean something";
}

TEST_F(PhysicsTrigger, DisabledCollidersAndInactiveNodesTakeNoPart) {
    SphereCollider& off = Add<SphereCollider>("off", {0, 0, 0}, false);
    SphereCollider& hidden = Add<SphereCollider>("hidden", {0, 0, 0}, false);
    // Switched off before the first frame, so neither has ever been part of a step when the zone
    // arrives.
    off.SetEnabled(false);
    hidden.Node().SetActive(false);
    Add<SphereCollider>("zone", {0, 0, 0}, true);
    EXPECT_EQ(Frame(), Lines{});
    off.SetEnabled(true);
    hidden.Node().SetActive(true);
    // The zone was enabled first, so it hears first.
    EXPECT_EQ(Frame(), (Lines{"zone:enter:off", "off:enter:zone", "zone:enter:hidden", "hidden:enter:zone"}));
}

TEST_F(PhysicsTrigger, DisabledComponentsDoNotHear) {
    Add<SphereCollider>("zone", {0, 0, 0}, true);
    SphereCollider& unit = Add<SphereCollider>("unit", {0, 0, 0}, false);
    // Only the listener is switched off. The collider still takes part, so the zone hears of it
    // while the unit's own line is missing.
    unit.Node().GetComponent<Listener>()->SetEnabled(false);
    EXPECT_EQ(Frame(), (Lines{"zone:enter:unit"}));
}

// How a pair ends when one side stops taking part while they overlap.
TEST_F(PhysicsTrigger, LeavingWhileOverlappingEndsThePair) {
    // A way of leaving and the lines expected in the step after it. With the node inactive its
    // listener cannot hear; with the node or the collider destroyed, neither side is told
    // anything.
    struct Case {
        std::string name;
        std::function<void(SphereCollider&)> leave;
        Lines next;
    };
    std::vector<Case> cases = {
        {"collider disabled: both hear the exit",
         [](SphereCollider& c) { c.SetEnabled(false); },
         {"zone:exit:unit", "unit:exit:zone"}},
        {"node deactivated: only the active side hears",
         [](SphereCollider& c) { c.Node().SetActive(false); },
         {"zone:exit:unit"}},
        {"node destroyed: freed, nothing to name", [](SphereCollider& c) { Destroy(c.Node()); }, {}},
        {"collider destroyed: freed, nothing to name", [](SphereCollider& c) { Destroy(c); }, {}},
    };
    for (const auto& c : cases) {
        Scene s;
        FixedStepRunner run(s);
        Lines journal;
        SceneNode& zone = s.CreateNode("zone");
        zone.AddComponent<SphereCollider>().isTrigger = true;
        zone.AddComponent<Listener>(journal);
        SceneNode& unit = s.CreateNode("unit");
        auto& collider = unit.AddComponent<SphereCollider>();
        unit.AddComponent<Listener>(journal);
        // The first frame enters and the second stays, so the pair is well established before one
        // side leaves.
        run.RunFrames(2);
        journal.clear();
        c.leave(collider);
        run.RunFrames(1);
        EXPECT_EQ(journal, c.next) << c.name;
        journal.clear();
        // The end must be told once at most: two more frames may bring neither a second exit nor a
        // stay.
        run.RunFrames(2);
        EXPECT_EQ(journal, Lines{}) << c.name << ": nothing after the end";
    }
}

TEST_F(PhysicsTrigger, ReenabledColliderEntersAgain) {
    Add<SphereCollider>("zone", {0, 0, 0}, true);
    SphereCollider& unit = Add<SphereCollider>("unit", {0, 0, 0}, false);
    // Frames whose lines are not compared: this one lets the pair enter, the one after the
    // disabling lets it exit. The enter at the end is therefore a second one.
    Frame();
    unit.SetEnabled(false);
    Frame();
    unit.SetEnabled(true);
    EXPECT_EQ(Frame(), (Lines{"zone:enter:unit", "unit:enter:zone"}));
}

// The resource's tool check and the boat's unloading both read the other collider's node.
TEST_F(PhysicsTrigger, HandlersSeeTheOtherCollidersTagAndParent) {
    SphereCollider& tree = Add<SphereCollider>("tree", {0, 0, 0}, true);
    int toolHits = 0;
    // The axe and the hat carry no listener, so the tree is the one to react, and it knows them by
    // the node of the collider it is handed.
    tree.Node().GetComponent<Listener>()->onEnter = [&](Collider& other) {
        if (other.Node().CompareTag("Tool"))
            ++toolHits;
    };
    SceneNode& worker = scene.CreateNode("worker");
    worker.SetPosition({10, 0, 0});
    // The worker has no collider; its children do and move with it. The axe is at the worker's own
    // position, the hat 5 further along z, so one move can bring in either without the other.
    SceneNode& axe = worker.CreateChild("axe");
    axe.SetTag("Tool");
    axe.AddComponent<BoxCollider>();
    SceneNode& hat = worker.CreateChild("hat");
    hat.SetLocalPosition({0, 0, 5});
    hat.AddComponent<SphereCollider>();
    Frame();
    // Each swing goes in and out again, with a frame in each place. Without the frame outside, the
    // second swing would be a stay and not count.
    for (int swing = 0; swing < 2; ++swing) {
        worker.SetPosition({0.5f, 0, 0});
        Frame();
        worker.SetPosition({10, 0, 0});
        Frame();
    }
    EXPECT_EQ(toolHits, 2);
    // The hat has no tag of its own to match, so the count of tool hits must stay where it is.
    worker.SetPosition({0, 0, -5}); // the hat enters, not the axe
    EXPECT_EQ(Frame(), (Lines{"tree:enter:hat"}));
    EXPECT_EQ(toolHits, 2);
}

TEST_F(PhysicsTrigger, AHandlerDisablingItsTriggerStopsLaterEntersAndOwesOnlyTheExitsOfHeardOnes) {
    SphereCollider& zone = Add<SphereCollider>("zone", {0, 0, 0}, true);
    Add<SphereCollider>("a", {0, 0, 0}, false);
    Add<SphereCollider>("b", {0.1f, 0, 0}, false);
    zone.Node().GetComponent<Listener>()->onEnter = [&](Collider&) { zone.SetEnabled(false); };
    // The zone disables itself while hearing about a. That event is still finished for a's side,
    // but the enter with b, found in the same step, is dropped.
    EXPECT_EQ(Frame(), (Lines{"zone:enter:a", "a:enter:zone"}));
    // An exit is owed only where an enter was heard, so b, which overlapped as well, gets none.
    EXPECT_EQ(Frame(), (Lines{"zone:exit:a", "a:exit:zone"}));
}

TEST_F(PhysicsTrigger, AHandlerMayDestroyOrSpawnDuringDelivery) {
    SphereCollider& zone = Add<SphereCollider>("zone", {0, 0, 0}, true);
    Add<SphereCollider>("a", {0, 0, 0}, false);
    // Runs in the middle of delivery: it destroys the collider it was handed and adds a new one on
    // the same spot, so the engine's lists change while they are in use.
    zone.Node().GetComponent<Listener>()->onEnter = [&](Collider& other) {
        Destroy(other.Node());
        Add<SphereCollider>("late", {0, 0, 0}, false);
    };
    EXPECT_EQ(Frame(), (Lines{"zone:enter:a", "a:enter:zone"})) << "an event once begun reaches both sides";
    // The newcomer waits for the next step to enter. The destroyed node brings no exit, as in the
    // case of leaving by destruction above.
    EXPECT_EQ(Frame(), (Lines{"zone:enter:late", "late:enter:zone"}));
}

TEST_F(PhysicsTrigger, ReloadWhileOverlappingStartsClean) {
    int built = 0;
    // The builder fills the scene each time it is loaded, so the reload makes new nodes with the
    // same names; the counter shows that it really ran twice.
    scene.RegisterBuilder("Game", [&](Scene& s) {
        ++built;
        for (const char* name : {"zone", "unit"}) {
            SceneNode& n = s.CreateNode(name);
            n.AddComponent<SphereCollider>().isTrigger = std::string(name) == "zone";
            n.AddComponent<Listener>(lines);
        }
    });
    scene.Load("Game");
    Frame();
    scene.ReloadActive();
    Frame();
    EXPECT_EQ(built, 2);
    // A stay here would mean that the old pair had been carried over to the new nodes, and an exit
    // that the old ones had been told about their end.
    EXPECT_EQ(Frame(), (Lines{"zone:enter:unit", "unit:enter:zone"})) << "the new pair enters afresh";
}

} // namespace
} // namespace dh
