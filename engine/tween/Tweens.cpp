/*
 * Runs a scene's tweens: each is an entry in a slot, with a track that reads a start value once
 * and then writes eased values. Creation takes a slot and appends it to the running order; Step
 * walks that order, Advance turns clock time into progress, and Finish writes the end value and
 * runs the callback. Killing only marks an entry dead; Sweep later frees the slot and may keep the
 * track for another tween. A handle names a slot and a generation, so one left from an earlier
 * tween finds nothing.
 */
#include "engine/tween/Tweens.h"

#include "engine/log/Log.h"
#include "engine/math/Quat.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace dh {

namespace {

// Ten microseconds: sums of float frame deltas may fall a rounding step short of a duration.
constexpr double END_TOLERANCE = 1e-5;
// Keeps cycle counts of very long or very short endless tweens inside an int.
constexpr double MAX_CYCLE = 1e9;

// A Vec3 property of a node (world or local position, local scale).
class NodeVec3Track final : public TweenTrack {
public:
    using Getter = Vec3 (SceneNode::*)() const;
    using Setter = void (SceneNode::*)(Vec3);
    // A track may come from an earlier tween, so Set overwrites each field that tween left behind.
    void Set(SceneNode& n, Getter g, Setter s, Vec3 endValue) {
        node = &n;
        get = g;
        set = s;
        start = {};
        end = endValue;
    }

    void Begin(bool relative) override {
        start = (node->*get)();
        if (relative)
            end = start + end;
    }
    void Apply(float e, int shift) override { (node->*set)(LerpShifted(start, end, e, shift)); }

private:
    SceneNode* node = nullptr;
    Getter get = nullptr;
    Setter set = nullptr;
    Vec3 start;
    Vec3 end;
};

// One axis of the world position; the other axes stay free for other motion.
class AxisMoveTrack final : public TweenTrack {
public:
    // The pointer to member picks the axis, which lets one class serve MoveX, MoveY and MoveZ.
    void Set(SceneNode& n, float Vec3::*a, float endValue) {
        node = &n;
        axis = a;
        start = 0.0f;
        end = endValue;
    }

    void Begin(bool relative) override {
        start = node->Position().*axis;
        if (relative)
            end = start + end;
    }
    void Apply(float e, int shift) override {
        // Read afresh on each call, so that whatever moved the other two axes since the last frame
        // is kept.
        Vec3 p = node->Position();
        p.*axis = LerpShifted(start, end, e, shift);
        node->SetPosition(p);
    }

private:
    SceneNode* node = nullptr;
    float Vec3::*axis = nullptr;
    float start = 0.0f;
    float end = 0.0f;
};

class RotateTrack final : public TweenTrack {
public:
    void Set(SceneNode& n, bool localSpace, Vec3 eulerDegrees) {
        node = &n;
        local = localSpace;
        euler = eulerDegrees;
        start = end = step = shiftTurn = Quat::Identity();
        shiftDone = 0;
    }

    void Begin(bool relative) override {
        start = local ? node->LocalRotation() : node->Rotation();
        end = relative ? start * Quat::Euler(euler) : Quat::Euler(euler);
        // The turn from start to end, such that step * start is end. Incremental loops apply it
        // once more for each cycle.
        step = (end * start.Inverse()).Normalized();
    }
    void Apply(float e, int shift) override {
        // Incremental loops turn on by the start-to-end turn once per cycle; the power is kept
        // from one call to the next, as the shift only grows while a tween runs.
        if (shift < shiftDone) {
            // The power is only built upwards, so a smaller shift has to begin again from no turn.
            shiftDone = 0;
            shiftTurn = Quat::Identity();
        }
        // Going from shift 2 to 3 costs one product, but completing a fresh incremental tween of
        // 10 cycles costs nine at once.
        for (; shiftDone < shift; ++shiftDone)
            shiftTurn = (step * shiftTurn).Normalized();
        Quat q = shiftTurn * Quat::Slerp(start, end, e);
        if (local)
            node->SetLocalRotation(q);
        else
            node->SetRotation(q);
    }

private:
    SceneNode* node = nullptr;
    bool local = false;
    Vec3 euler;
    Quat start;
    Quat end;
    Quat step;
    Quat shiftTurn;
    int shiftDone = 0;
};

// Moves along the straight line from start to end and adds the hops to y alone.
class JumpTrack final : public TweenTrack {
public:
    void Set(SceneNode& n, Vec3 to, float hopHeight, int hopCount) {
        node = &n;
        start = {};
        end = to;
        height = hopHeight;
        jumps = hopCount;
    }

    void Begin(bool relative) override {
        start = node->Position();
        if (relative)
            end = start + end;
    }
    void Apply(float e, int shift) override {
        Vec3 p = LerpShifted(start, end, e, shift);
        // Clamped for the hops only, while the line may still overshoot with the ease. With 3
        // jumps, e = 0.5 gives u = 1.5 and f = 0.5, the top of the second hop; at e = 1, f is 0
        // and no height is added to the end.
        float u = Clamp01(e) * static_cast<float>(jumps);
        float f = u - std::floor(u);
        // Each hop is a parabola through the line at both ends of it, `height` high in the middle.
        p.y += height * 4.0f * f * (1.0f - f);
        node->SetPosition(p);
    }

private:
    SceneNode* node = nullptr;
    Vec3 start;
    Vec3 end;
    float height = 0.0f;
    int jumps = 1;
};

// Offsets of a shake, from zero back to zero through one random offset per vibration.
class ShakePath {
public:
    // Draws a new path into the room of the last one.
    void Set(float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
        // At least two segments, so that one random point lies between the zero ends. A vibrato of
        // 10 over 0.5 s gives 5 segments and 6 points.
        int segments = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
        mask = {strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f,
                strength.z != 0.0f ? 1.0f : 0.0f};
        // All points start as zero and the loop skips the first and last, which is what brings the
        // shake back to where it began.
        points.assign(static_cast<size_t>(segments) + 1, Vec3{});
        Vec3 dir = OnActiveAxes(RandomDirection());
        for (int i = 1; i < segments; ++i) {
            // With 5 segments the four inner points are scaled by 0.8, 0.6, 0.4 and 0.2.
            float fade = fadeOut ? static_cast<float>(segments - i) / static_cast<float>(segments) : 1.0f;
            points[static_cast<size_t>(i)] = Vec3::Scale(dir, strength) * fade;
            // Swing back the other way, turned aside by up to `randomness` degrees.
            Vec3 axis = Vec3::Cross(dir, OnActiveAxes(RandomDirection()));
            float turn = Random::Range(-randomness, randomness);
            // With strength on a single axis both directions lie on one line and their cross
            // product vanishes. There is then no axis to turn about, and the direction is just
            // reversed.
            Vec3 next = axis.SqrLength() > 1e-8f ? Quat::AngleAxis(turn, axis) * -dir : -dir;
            dir = OnActiveAxes(next);
        }
    }

    // Runs straight from point to point and holds e within 0 to 1, so an overshooting ease does
    // not leave the path. With 6 points, e = 0.5 gives s = 2.5, halfway between points 2 and 3.
    Vec3 At(float e) const {
        float s = Clamp01(e) * static_cast<float>(points.size() - 1);
        size_t i = static_cast<size_t>(s);
        // At e = 1 the index is that of the last point, which has no next one to blend with.
        if (i + 1 >= points.size())
            return points.back();
        return Vec3::Lerp(points[i], points[i + 1], s - static_cast<float>(i));
    }

private:
    // An even height z and an even angle around it spread the directions evenly over the sphere. r
    // is the radius of the circle at that height; the max keeps a rounding error from putting a
    // negative number under the root.
    static Vec3 RandomDirection() {
        float z = Random::Range(-1.0f, 1.0f);
        float a = Random::Range(0.0f, 2.0f * PI);
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return {r * std::cos(a), r * std::sin(a), z};
    }
    // A unit direction that moves only along the axes the shake has strength on.
    Vec3 OnActiveAxes(Vec3 v) const {
        Vec3 d = Vec3::Scale(v, mask).Normalized();
        if (d != Vec3{})
            return d;
        // When masking leaves a zero vector, the first axis with strength stands in. With no
        // strength at all this is Forward, and scaling by the strength still makes the points
        // zero.
        return mask.x != 0.0f ? Vec3::Right() : mask.y != 0.0f ? Vec3::Up() : Vec3::Forward();
    }

    // 1 on an axis with strength, 0 on the others. OnActiveAxes reads it, so Set fills it before
    // drawing any direction.
    Vec3 mask;
    std::vector<Vec3> points;
};

// Adds the path to the local position read in Begin, so offsets do not pile up from frame to
// frame. `relative` and `shift` are ignored, as a shake has no end value of its own.
class ShakePositionTrack final : public TweenTrack {
public:
    void Set(SceneNode& n, float duration, Vec3 strength, int vibrato, float randomness, bool snapToWhole,
             bool fadeOut) {
        node = &n;
        path.Set(duration, strength, vibrato, randomness, fadeOut);
        snap = snapToWhole;
        start = {};
    }

    void Begin(bool) override { start = node->LocalPosition(); }
    void Apply(float e, int) override {
        Vec3 p = start + path.At(e);
        // The sum is rounded, not the offset, so a start of 2.4 comes to rest on 2.
        if (snap)
            p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        node->SetLocalPosition(p);
    }

private:
    SceneNode* node = nullptr;
    ShakePath path;
    bool snap = false;
    Vec3 start;
};

class ShakeRotationTrack final : public TweenTrack {
public:
    void Set(SceneNode& n, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
        node = &n;
        path.Set(duration, strength, vibrato, randomness, fadeOut);
        start = {};
    }

    void Begin(bool) override { start = node->LocalRotation(); }
    // The path's offsets serve as Euler degrees here. They are applied to the rotation read in
    // Begin, not to the current one, so the turns do not add up.
    void Apply(float e, int) override { node->SetLocalRotation(Quat::Euler(path.At(e)) * start); }

private:
    SceneNode* node = nullptr;
    ShakePath path;
    Quat start;
};

class IntTrack final : public TweenTrack {
public:
    void Set(std::function<int()> g, std::function<void(int)> s, int endValue) {
        get = std::move(g);
        set = std::move(s);
        start = 0.0;
        end = endValue;
    }

    void Begin(bool relative) override {
        start = get();
        if (relative)
            end += start;
    }
    void Apply(float e, int shift) override {
        // In double, so that balances beyond a float's 24 bits still count one by one.
        double span = end - start;
        // From 10 to 20 at shift 1 and e = 0.25 this is 10 + 10 * 1.25 = 22.5, which rounds to 23.
        double v = static_cast<double>(start) + span * (static_cast<double>(shift) + static_cast<double>(e));
        // Overshoot and incremental loops can leave the range of an int, and casting such a double
        // would be undefined, so it is clamped first.
        v = std::clamp(std::round(v), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
        set(static_cast<int>(v));
    }
    void Release() override {
        get = nullptr;
        set = nullptr;
    }

private:
    std::function<int()> get;
    std::function<void(int)> set;
    double start = 0.0;
    double end = 0.0;
};

} // namespace

Tweens::Tweens(Scene& s) : SceneSystem(s), life(std::make_shared<Liveness>()) {}

Tweens::~Tweens() {
    life->alive = false;
}

// Negative, infinite and NaN times are logged under the name in `what` and become 0, so the time
// arithmetic that follows only meets finite values.
float Tweens::Seconds(float value, const char* what) {
    if (std::isfinite(value) && value >= 0.0f)
        return value;
    LogTagged("tween",
              std::string(what) + " of " + std::to_string(value) + " s is not a usable time; 0 is used");
    return 0.0f;
}

// ---- creation ----

Tween Tweens::Play(std::unique_ptr<TweenTrack> track, float duration) {
    // Without a key, Sweep destroys the track instead of keeping it as a spare.
    return Play(std::move(track), duration, nullptr);
}

// Gives null when no spare is left. A spare still carries values from its last tween, so it needs
// its Set before it plays.
std::unique_ptr<TweenTrack> Tweens::TakeSpare(TrackKey key) {
    std::vector<std::unique_ptr<TweenTrack>>& spare = SpareFor(key).tracks;
    if (spare.empty())
        return nullptr;
    std::unique_ptr<TweenTrack> track = std::move(spare.back());
    spare.pop_back();
    return track;
}

Tweens::SpareTracks& Tweens::SpareFor(TrackKey key) {
    for (SpareTracks& spare : spareTracks)
        if (spare.key == key)
            return spare;
    spareTracks.push_back({key, {}});
    return spareTracks.back();
}

Tween Tweens::Play(std::unique_ptr<TweenTrack> track, float duration, TrackKey key) {
    if (!track) {
        LogTagged("tween", "a tween needs a track; none was started");
        return {};
    }
    // Freed slots are used before the table grows. Entries are held by pointer, so a reference to
    // one stays valid when a callback adds tweens.
    uint32_t slot;
    if (freeSlots.empty()) {
        slot = static_cast<uint32_t>(entries.size());
        entries.push_back(std::make_unique<Entry>());
    } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    Entry& e = *entries[slot];
    e.live = true;
    e.track = std::move(track);
    e.trackKey = key;
    // Delay and progress are both measured from this reading of the scene clock.
    e.createdAt = scene.Clock().time;
    e.duration = Seconds(duration, "a duration");
    order.push_back(slot);
    ++liveCount;
    // The generation fills the high half and the slot the low one: generation 2 in slot 5 gives
    // 0x200000005.
    return Tween(*this, life, (static_cast<uint64_t>(e.generation) << 32) | slot);
}

// The node tracks hold a bare pointer to their node. The link ends the tween once the node is
// freed, before its track would run again.
template <class Track, class... Args>
Tween Tweens::PlayKeptOnNode(SceneNode& node, float duration, Args&&... args) {
    Tween t = PlayKept<Track>(duration, node, std::forward<Args>(args)...);
    t.LinkTo(node);
    return t;
}

Tween Tweens::ToInt(std::function<int()> get, std::function<void(int)> set, int to, float duration) {
    return PlayKept<IntTrack>(duration, std::move(get), std::move(set), to);
}

Tween Tweens::Move(SceneNode& node, Vec3 to, float duration) {
    return PlayKeptOnNode<NodeVec3Track>(node, duration, &SceneNode::Position, &SceneNode::SetPosition, to);
}

Tween Tweens::MoveX(SceneNode& node, float x, float duration) {
    return PlayKeptOnNode<AxisMoveTrack>(node, duration, &Vec3::x, x);
}

Tween Tweens::MoveY(SceneNode& node, float y, float duration) {
    return PlayKeptOnNode<AxisMoveTrack>(node, duration, &Vec3::y, y);
}

Tween Tweens::MoveZ(SceneNode& node, float z, float duration) {
    return PlayKeptOnNode<AxisMoveTrack>(node, duration, &Vec3::z, z);
}

Tween Tweens::LocalMove(SceneNode& node, Vec3 to, float duration) {
    return PlayKeptOnNode<NodeVec3Track>(node, duration, &SceneNode::LocalPosition,
                                         &SceneNode::SetLocalPosition, to);
}

Tween Tweens::Rotate(SceneNode& node, Vec3 eulerDegrees, float duration) {
    return PlayKeptOnNode<RotateTrack>(node, duration, false, eulerDegrees);
}

Tween Tweens::LocalRotate(SceneNode& node, Vec3 eulerDegrees, float duration) {
    return PlayKeptOnNode<RotateTrack>(node, duration, true, eulerDegrees);
}

Tween Tweens::Scale(SceneNode& node, Vec3 to, float duration) {
    return PlayKeptOnNode<NodeVec3Track>(node, duration, &SceneNode::LocalScale, &SceneNode::SetLocalScale,
                                         to);
}

Tween Tweens::Jump(SceneNode& node, Vec3 to, float height, int jumps, float duration) {
    if (jumps < 1) {
        LogTagged("tween", "a jump needs at least one hop, not " + std::to_string(jumps) + "; one is used");
        jumps = 1;
    }
    return PlayKeptOnNode<JumpTrack>(node, duration, to, height, jumps);
}

Tween Tweens::ShakePosition(SceneNode& node, float duration, Vec3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    // Checked before Play does so, because the path derives its number of segments from it. It is
    // then passed twice, once for the tween and once for the path.
    duration = Seconds(duration, "a shake's duration");
    return PlayKeptOnNode<ShakePositionTrack>(node, duration, duration, strength, vibrato, randomness,
                                              snapping, fadeOut);
}

Tween Tweens::ShakeRotation(SceneNode& node, float duration, Vec3 strength, int vibrato, float randomness,
                            bool fadeOut) {
    duration = Seconds(duration, "a shake's duration");
    return PlayKeptOnNode<ShakeRotationTrack>(node, duration, duration, strength, vibrato, randomness,
                                              fadeOut);
}

// ---- running ----

Tweens::Entry* Tweens::Find(uint64_t id) {
    uint32_t slot = static_cast<uint32_t>(id & 0xffffffffu);
    uint32_t generation = static_cast<uint32_t>(id >> 32);
    if (id == 0 || slot >= entries.size())
        return nullptr;
    Entry* e = entries[slot].get();
    // A reused slot has a new generation, which shuts out old handles. A tween killed but not yet
    // swept still has its generation, so `live` is tested too.
    return (e->generation == generation && e->live) ? e : nullptr;
}

// One freed object is enough to fail; an entry without links passes.
bool Tweens::LinksAlive(const Entry& e) const {
    for (const auto& link : e.links)
        if (!link)
            return false;
    return true;
}

void Tweens::Step(float) {
    // The tweens read the scene's own clock, so their timing never drifts from game time.
    double now = scene.Clock().time;
    stepping = true;
    // Tweens created by callbacks during the walk are appended and begin next frame.
    size_t n = order.size();
    // Walks by index, because a tween added by a callback may move the list's storage.
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries[order[i]];
        // An earlier tween's setter or callback may have killed this one during the same walk.
        if (!e.live)
            continue;
        if (!LinksAlive(e)) {
            Kill(e);
            continue;
        }
        Advance(e, now);
    }
    stepping = false;
    Sweep();
}

void Tweens::Advance(Entry& e, double now) {
    double t = now - e.createdAt - e.delay;
    if (t < 0.0)
        return;
    if (!e.begun) {
        // Set before Begin, whose getter may complete this very tween; CompleteNow would otherwise
        // begin it a second time.
        e.begun = true;
        e.track->Begin(e.relative);
        if (!e.live)
            return;
    }
    if (e.duration <= 0.0f) {
        if (e.loops < 0)
            LogTagged("tween", "an endless tween of no duration plays once");
        Finish(e, e.loops < 0 ? 0 : e.loops - 1, true);
        return;
    }
    double d = e.duration;
    // Three cycles of 0.5 s count as over from t = 1.49999.
    if (e.loops > 0 && t >= d * e.loops - END_TOLERANCE) {
        Finish(e, e.loops - 1, true);
        return;
    }
    // With d = 0.5, t = 0.7 is cycle 1 at p = 0.4, which a Yoyo turns into 0.6. Reversing before
    // the ease makes the way back retrace the same curve.
    double cycles = std::min(std::floor(t / d), MAX_CYCLE);
    int cycle = static_cast<int>(cycles);
    float p = static_cast<float>(std::clamp((t - cycles * d) / d, 0.0, 1.0));
    if (e.loopType == LoopType::Yoyo && cycle % 2 == 1)
        p = 1.0f - p;
    e.track->Apply(Evaluate(e.ease, p), e.loopType == LoopType::Incremental ? cycle : 0);
}

void Tweens::Finish(Entry& e, int cycle, bool withCallbacks) {
    // An odd Yoyo cycle runs backwards and so ends at the start: two loops finish in cycle 1 with
    // p = 0. No ease is needed, since the curves keep 0 and 1 as they are.
    float p = (e.loopType == LoopType::Yoyo && cycle % 2 == 1) ? 0.0f : 1.0f;
    e.track->Apply(p, e.loopType == LoopType::Incremental ? cycle : 0);
    // The setter may have killed its own tween; a killed tween has no callback.
    if (!e.live)
        return;
    // Dead before the callback runs, so the callback finds the handle inactive and cannot complete
    // the tween again.
    Kill(e);
    if (withCallbacks && e.onComplete) {
        // Moved to a local first, so the function stays whole during its own call whatever becomes
        // of the entry.
        std::function<void()> fn = std::move(e.onComplete);
        e.onComplete = nullptr;
        fn();
    }
}

// Leaves slot, track and callback for Sweep. The early return keeps liveCount right when a tween
// is killed twice.
void Tweens::Kill(Entry& e) {
    if (!e.live)
        return;
    e.live = false;
    --liveCount;
}

void Tweens::CompleteNow(Entry& e, bool withCallbacks) {
    if (!e.live)
        return;
    // A handle can call this between steps, when a linked object is already gone and the track
    // must not run.
    if (!LinksAlive(e)) {
        Kill(e);
        return;
    }
    // A tween still in its delay has not read its start, which Apply needs.
    if (!e.begun) {
        e.begun = true;
        e.track->Begin(e.relative);
        if (!e.live)
            return;
    }
    int cycle = 0;
    if (e.loops > 0) {
        cycle = e.loops - 1;
    } else if (e.duration > 0.0f) {
        // An endless tween still in its delay has a negative time here; raised to 0, it finishes
        // cycle 0.
        double t = std::max(0.0, scene.Clock().time - e.createdAt - e.delay);
        cycle = static_cast<int>(std::min(std::floor(t / e.duration), MAX_CYCLE));
    }
    Finish(e, cycle, withCallbacks);
}

void Tweens::Sweep() {
    // Dead entries keep their track and callback until here: a track may be inside its own
    // Apply, or a callback inside its own call, when its tween is killed. What they hold is
    // let go only after the walk, in case letting go of it starts or stops tweens.
    // The list and each slot's links keep their room for the next tweens.
    std::vector<Dropped> dropped = std::move(spareDropped);
    dropped.clear();
    size_t kept = 0;
    for (uint32_t slot : order) {
        Entry& e = *entries[slot];
        if (e.live) {
            // Live slots close up in place and keep their order: 4, 7, 2 with 7 dead becomes 4, 2.
            order[kept++] = slot;
            continue;
        }
        uint32_t generation = e.generation + 1;
        dropped.push_back({std::move(e.track), e.trackKey, std::move(e.onComplete)});
        std::vector<Ref<Object>> links = std::move(e.links);
        links.clear();
        e = Entry{};
        e.links = std::move(links);
        // Generation 0 is skipped when the counter wraps, so that slot 0 never yields the id 0,
        // which Find takes for no tween.
        e.generation = generation == 0 ? 1 : generation;
        freeSlots.push_back(slot);
    }
    order.resize(kept);
    for (Dropped& d : dropped) {
        d.onComplete = nullptr;
        if (!d.trackKey || !d.track)
            continue;
        d.track->Release();
        SpareFor(d.trackKey).tracks.push_back(std::move(d.track));
    }
    dropped.clear();
    spareDropped = std::move(dropped);
}

// Matches by link, so a tween that moves another node but was linked to `target` ends too. Tweens
// started by callbacks on the way lie beyond n and are left running.
void Tweens::KillTweensOf(const Object& target, bool complete) {
    size_t n = order.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries[order[i]];
        if (!e.live)
            continue;
        for (const auto& link : e.links) {
            if (link.Get() != &target)
                continue;
            if (complete)
                CompleteNow(e, true);
            else
                Kill(e);
            // One match is enough, and completing may have run a setter that changed the links
            // being walked.
            break;
        }
    }
}

// Tweens killed but not yet swept are already left out.
int Tweens::ActiveCount() const {
    return liveCount;
}

void Tweens::OnUnload() {
    for (uint32_t slot : order)
        Kill(*entries[slot]);
    // During a walk the entries are still being indexed and a track may be inside its own call, so
    // Step does the sweep when it ends.
    if (!stepping)
        Sweep();
}

} // namespace dh
