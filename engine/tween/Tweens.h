#pragma once

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTrack.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace dh {

class SceneNode;

// The scene's tweens, reached through scene.System<Tweens>() and stepped in the Tweens phase
// of every frame (after the updates, before the delayed calls).
//
// Timing is game time. A tween counts from the moment it is created: one created during a
// frame's updates begins (reads its start value) in that frame's tween step; one created by a
// callback during the step begins in the next frame's. A tween of duration 0 completes at the
// step that begins it.
//
// Defaults: ease Ease::OutQuad, one cycle, no delay, absolute end values.
//
// Node tweens are linked to their node and die silently, without callbacks, when it is freed;
// they go on moving a node that is inactive or on its way out in the frame it was destroyed.
// Callbacks may create, kill and complete tweens at any time, this system's step included.
//
// The tracks of the tweens made here (moves, turns, jumps, shakes, value tweens) are kept
// by class when their tween is swept and used again by the next tween of that class, so
// that a steady game makes its tweens without allocating.
class Tweens : public SceneSystem {
public:
    explicit Tweens(Scene& s);
    ~Tweens() override;

    FramePhase Phase() const override { return FramePhase::Tweens; }
    void Step(float dt) override;
    void OnUnload() override;

    // World position.
    Tween Move(SceneNode& node, Vec3 to, float duration);
    Tween MoveX(SceneNode& node, float x, float duration);
    Tween MoveY(SceneNode& node, float y, float duration);
    Tween MoveZ(SceneNode& node, float z, float duration);
    Tween LocalMove(SceneNode& node, Vec3 to, float duration);
    // World rotation to Euler angles in degrees, the short way (no overshoot past the end).
    // Relative: the angles turn the start rotation about the node's own axes.
    Tween Rotate(SceneNode& node, Vec3 eulerDegrees, float duration);
    Tween LocalRotate(SceneNode& node, Vec3 eulerDegrees, float duration);
    Tween Scale(SceneNode& node, Vec3 to, float duration);
    // World position along `jumps` equal hops (>= 1) that rise `height` world units above the
    // straight line from the start to `to`, landing on `to`. The ease moves along the path.
    Tween Jump(SceneNode& node, Vec3 to, float height, int jumps, float duration);
    // Shakes the local position about its start and puts it back there at the end.
    // strength: the largest offset per axis, world units (0 keeps that axis still);
    // vibrato: vibrations per second of duration; randomness: 0 to 180 degrees of turn
    // between one vibration and the next (0 swings straight back and forth); snapping rounds
    // the position to whole units; fadeOut shrinks the vibrations to nothing by the end.
    // Directions come from the engine's Random, so seeded runs repeat.
    Tween ShakePosition(SceneNode& node, float duration, Vec3 strength, int vibrato = 10,
                        float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    // As ShakePosition, on the local rotation: strength in degrees about the parent's axes.
    Tween ShakeRotation(SceneNode& node, float duration, Vec3 strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);

    // A value reached through a getter and a setter: float, Vec2, Vec3, any type with
    // `a + (b - a) * t`, or int (rounded to the nearest whole number at every step). Not
    // linked to anything: use LinkTo when the setter touches a scene object.
    template <class T, class Get, class Set> Tween To(Get get, Set set, T to, float duration) {
        static_assert(std::is_same_v<std::invoke_result_t<Get>, T>,
                      "the getter must return the tween's value type");
        if constexpr (std::is_integral_v<T>) {
            static_assert(std::is_same_v<T, int>, "integer tweens are of int");
            return ToInt(std::move(get), std::move(set), to, duration);
        } else {
            return PlayKept<ValueTrack<T>>(duration, std::move(get), std::move(set), to);
        }
    }
    // A tween of any track.
    Tween Play(std::unique_ptr<TweenTrack> track, float duration);

    // Kills every tween linked to `target` (node tweens are linked to their node), or
    // completes each with its callbacks when `complete`.
    void KillTweensOf(const Object& target, bool complete = false);
    // Tweens created and not yet finished, killed or dead.
    int ActiveCount() const;

private:
    friend class Tween;

    // Names a class of kept tracks: the address of a variable of its own.
    using TrackKey = const void*;
    template <class Track> static TrackKey KeyOf() {
        static const char key = 0;
        return &key;
    }
    // Tracks of one class that swept tweens left, for the next tweens of that class.
    struct SpareTracks {
        TrackKey key = nullptr;
        std::vector<std::unique_ptr<TweenTrack>> tracks;
    };

    // A tween of a kept track of class `Track`, set up by its Set(args...).
    template <class Track, class... Args> Tween PlayKept(float duration, Args&&... args) {
        std::unique_ptr<TweenTrack> track = TakeSpare(KeyOf<Track>());
        if (!track)
            track = std::make_unique<Track>();
        static_cast<Track&>(*track).Set(std::forward<Args>(args)...);
        return Play(std::move(track), duration, KeyOf<Track>());
    }
    // The same, linked to the node it moves (which Set takes first).
    template <class Track, class... Args>
    Tween PlayKeptOnNode(SceneNode& node, float duration, Args&&... args);
    Tween Play(std::unique_ptr<TweenTrack> track, float duration, TrackKey key);
    std::unique_ptr<TweenTrack> TakeSpare(TrackKey key);
    SpareTracks& SpareFor(TrackKey key);

    struct Entry {
        uint32_t generation = 1;
        bool live = false;
        bool begun = false;
        std::unique_ptr<TweenTrack> track;
        TrackKey trackKey = nullptr; // the class of a kept track; none for one given to Play
        std::vector<Ref<Object>> links;
        double createdAt = 0.0;
        float delay = 0.0f;
        float duration = 0.0f;
        Ease ease = Ease::OutQuad;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        bool relative = false;
        std::function<void()> onComplete;
    };

    Tween ToInt(std::function<int()> get, std::function<void(int)> set, int to, float duration);
    static float Seconds(float value, const char* what);
    Entry* Find(uint64_t id);
    bool LinksAlive(const Entry& e) const;
    void Advance(Entry& e, double now);
    void Finish(Entry& e, int cycle, bool withCallbacks);
    void Kill(Entry& e);
    void CompleteNow(Entry& e, bool withCallbacks);
    void Sweep();

    // What a swept tween held, let go of after the sweep's walk.
    struct Dropped {
        std::unique_ptr<TweenTrack> track;
        TrackKey trackKey;
        std::function<void()> onComplete;
    };

    std::shared_ptr<Liveness> life;
    std::vector<Dropped> spareDropped;
    std::vector<SpareTracks> spareTracks;        // one per class of kept track, in order of first use
    std::vector<std::unique_ptr<Entry>> entries; // by slot; an entry is reused once it is dead and swept
    std::vector<uint32_t> order;                 // live slots in creation order, the order of the step
    std::vector<uint32_t> freeSlots;
    int liveCount = 0;
    bool stepping = false;
};

} // namespace dh
