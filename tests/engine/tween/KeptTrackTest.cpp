/*
 * Checks that a tween plays the same, frame by frame, whether its scene is new or has already
 * played and swept another tween of the same kind. Record runs one tween in a scene of its own and
 * samples the node and the plain values after each frame; the first test compares two such
 * recordings exactly. The second test watches shared_ptr counts to see that a swept tween gives up
 * what its getter and setter captured.
 */
#include "engine/random/Random.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dh {
namespace {

// What a tween wrote, frame by frame: the node's local placement and the tweened values.
struct Written {
    Vec3 position;
    Quat rotation;
    float value = 0.0f;
    int count = 0;

    // Exact comparison is intended: both recordings go through the same arithmetic, so a
    // difference in the last bit already means that something was carried over. The rotation is
    // compared by component, not by angle. EXPECT_NE gets its != from this operator.
    bool operator==(const Written& o) const {
        return position == o.position && rotation.x == o.rotation.x && rotation.y == o.rotation.y &&
               rotation.z == o.rotation.z && rotation.w == o.rotation.w && value == o.value &&
               count == o.count;
    }
};

struct Values {
    float value = 0.0f;
    int count = 0;
};

using Play = std::function<void(Tweens&, SceneNode&, Values&)>;

// Plays `play` in a fresh scene, after `before` has played to its end and been swept there
// when one is given, and tells what it wrote.
std::vector<Written> Record(const Play& play, const Play& before) {
    Scene scene;
    Tweens& tweens = scene.System<Tweens>();
    FixedStepRunner runner{scene, 0.1f};
    SceneNode& node = scene.CreateNode("node");
    Values values;
    // A nullptr argument makes an empty std::function, which tests false here and leaves the scene
    // fresh.
    if (before) {
        before(tweens, node, values);
        // 40 frames of 0.1 s make 4 s, twice the longest first tween in the table, the 2 s shakes.
        runner.RunFrames(40);
        EXPECT_EQ(tweens.ActiveCount(), 0);
    }
    // The first tween has moved the node and the values, so both are put back; otherwise the two
    // recordings would start from different places.
    node.SetLocalPosition({1, 2, 3});
    node.SetLocalRotation(Quat::Euler(0, 30, 0));
    values = {};
    // Seeded after the first tween has run, because a shake draws random numbers and would leave
    // the generator at another point than in a fresh scene.
    Random::Seed(3);
    play(tweens, node, values);
    std::vector<Written> written;
    // 12 frames cover 1.2 s. The longest recorded tween lasts 1 s, so its end and the frames after
    // it are compared too.
    for (int i = 0; i < 12; ++i) {
        runner.RunFrames(1);
        written.push_back({node.LocalPosition(), node.LocalRotation(), values.value, values.count});
    }
    return written;
}

TEST(KeptTracks, ATweenOnATrackLeftByAnotherPlaysAsOnAFreshOne) {
    struct Case {
        const char* name;
        Play before; // leaves a track of the same class behind, with other values in it
        Play play;
    };
    // The first tween of a pair differs from the second in settings that would show if they stayed
    // behind: relative ends, loops, the axis, the number of hops, the length. A leftover axis, for
    // instance, would make the second row move z instead of x.
    const Case cases[] = {
        {"move after a relative looped one",
         [](Tweens& t, SceneNode& n, Values&) {
             t.Move(n, {5, 0, 0}, 0.5f).SetRelative().SetLoops(3, LoopType::Incremental);
         },
         [](Tweens& t, SceneNode& n, Values&) {
             t.Move(n, {-2, 4, 1}, 1.0f);
         }},
        {"axis move after another axis",
         [](Tweens& t, SceneNode& n, Values&) { t.MoveZ(n, 9, 0.3f).SetRelative(); },
         [](Tweens& t, SceneNode& n, Values&) { t.MoveX(n, 4, 1.0f); }},
        {"turn after a local incremental one",
         [](Tweens& t, SceneNode& n, Values&) {
             t.LocalRotate(n, {0, 40, 0}, 0.2f).SetRelative().SetLoops(4, LoopType::Incremental);
         },
         [](Tweens& t, SceneNode& n, Values&) {
             t.Rotate(n, {10, 200, 0}, 1.0f);
         }},
        {"jump after a higher one of more hops",
         [](Tweens& t, SceneNode& n, Values&) {
             t.Jump(n, {3, 0, 3}, 5.0f, 4, 0.5f).SetRelative();
         },
         [](Tweens& t, SceneNode& n, Values&) {
             t.Jump(n, {0, 0, 8}, 1.0f, 1, 1.0f);
         }},
        {"short shake after a long one",
         [](Tweens& t, SceneNode& n, Values&) {
             t.ShakePosition(n, 2.0f, {1, 1, 1}, 30, 90, true, false);
         },
         [](Tweens& t, SceneNode& n, Values&) {
             t.ShakePosition(n, 0.6f, {0.5f, 0, 0.5f}, 10);
         }},
        {"turning shake after a long one",
         [](Tweens& t, SceneNode& n, Values&) {
             t.ShakeRotation(n, 2.0f, {20, 20, 20}, 30, 10, false);
         },
         [](Tweens& t, SceneNode& n, Values&) {
             t.ShakeRotation(n, 0.6f, {0, 15, 0}, 10);
         }},
        {"value after a relative one",
         [](Tweens& t, SceneNode&, Values& v) {
             // The getter reports 100 more than the stored value, so a start left over from this
             // tween would stand out in the next one.
             t.To<float>([&v] { return v.value + 100.0f; }, [&v](float x) { v.value = x; }, 5.0f, 0.4f)
                 .SetRelative();
         },
         [](Tweens& t, SceneNode&, Values& v) {
             t.To<float>([&v] { return v.value; }, [&v](float x) { v.value = x; }, 2.0f, 1.0f);
         }},
        {"count after a relative one",
         [](Tweens& t, SceneNode&, Values& v) {
             // Runs from 700 to 750, far from the 0 to 37 of the count that follows.
             t.To<int>([] { return 700; }, [&v](int x) { v.count = x; }, 50, 0.4f).SetRelative();
         },
         [](Tweens& t, SceneNode&, Values& v) {
             t.To<int>([&v] { return v.count; }, [&v](int x) { v.count = x; }, 37, 1.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Written> fresh = Record(c.play, nullptr);
        const std::vector<Written> kept = Record(c.play, c.before);
        // Guards the comparison below: two recordings in which nothing happens would match as
        // well.
        EXPECT_NE(fresh.front(), fresh.back()) << "the tween moves something";
        for (size_t i = 0; i < fresh.size(); ++i)
            EXPECT_TRUE(kept[i] == fresh[i]) << "frame " << i;
    }
}

TEST(KeptTracks, AKeptTrackLetsGoOfItsGetterAndSetterOnceItsTweenIsSwept) {
    Scene scene;
    Tweens& tweens = scene.System<Tweens>();
    // The reference count serves as a probe: the test holds one reference, and the copies captured
    // by the getter and the setter add to it.
    auto held = std::make_shared<float>(0.0f);
    auto counted = std::make_shared<int>(0);
    tweens.To<float>([held] { return *held; }, [held](float x) { *held = x; }, 1.0f, 0.2f);
    tweens.To<int>([counted] { return *counted; }, [counted](int x) { *counted = x; }, 9, 0.2f);
    FixedStepRunner runner{scene, 0.1f};
    // Half of the 0.2 s has passed, so the tween must still hold its captures.
    runner.RunFrames(1);
    EXPECT_GT(held.use_count(), 1);
    // The tweens end on the first of these frames; the others leave time for the sweep.
    runner.RunFrames(3);
    EXPECT_EQ(*held, 1.0f);
    EXPECT_EQ(*counted, 9);
    // Back to the test's own reference. Captures held until the track's next use would keep the
    // caller's objects alive for an unknown time.
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(counted.use_count(), 1);
}

} // namespace
} // namespace dh
