#pragma once

#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Volume.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneSystem.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace dh {

class Collider;
class SceneNode;

// A set of node layers (0 to 31), one bit per layer.
using LayerMask = uint32_t;
inline constexpr LayerMask ALL_LAYERS = 0xFFFFFFFFu;
constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask{1} << layer : 0u;
}

// Whether a ray cast sees trigger volumes.
enum class QueryTriggers { Collide, Ignore };

// The scene's collision world: trigger events each physics step, and ray casts.
//
// Taking part: a collider that is enabled, on a node active in the hierarchy, and not
// destroyed (from the Destroy call on, its own or its node's or an ancestor's).
// Colliders on the same node never pair with each other.
//
// Trigger events: a pair overlaps when at least one of the two is a trigger; two plain
// colliders never report anything. In the step in which a pair starts to overlap, every
// active and enabled component on both nodes gets OnTriggerEnter(the other collider);
// in each later step while it still overlaps, OnTriggerStay; in the first step in which
// it no longer does, OnTriggerExit. Within a step exits come first, then enters, then
// stays, each pair in the order its colliders were enabled, the side enabled first
// hearing first.
//
// Leaving while overlapping: a collider disabled, or whose node is deactivated, ends its
// pairs with an exit in the next step (components that are themselves inactive do not
// hear it). A destroyed collider ends its pairs without an exit on either side: it is
// freed at the end of the frame, and telling anyone from inside the teardown would run
// game code on a half-freed hierarchy.
//
// Handlers may move, enable, disable, spawn and destroy freely. Each event is checked
// when its turn comes: an enter or stay whose pair no longer takes part is dropped (a
// dropped enter owes no exit); an event once begun reaches both sides.
//
// Ray casts read the placement of every node as it is at the call, not as of the last
// step, so a node moved this frame is hit where it now stands.
class Physics final : public SceneSystem {
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    explicit Physics(Scene& s) : SceneSystem(s) {}

    FramePhase Phase() const override { return FramePhase::Physics; }
    void Step(float dt) override;
    void OnUnload() override;

    // The nearest collider on the ray within maxDistance (world units) on a layer of
    // `mask`; equal distances go to the collider enabled first. A collider that contains
    // the ray's origin is not hit. A ray without direction, or a negative distance, hits nothing.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                      LayerMask mask = ALL_LAYERS,
                                      QueryTriggers triggers = QueryTriggers::Collide) const;
    // Every such collider, one hit each, nearest first (equal distances: enabled first).
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                       LayerMask mask = ALL_LAYERS,
                                       QueryTriggers triggers = QueryTriggers::Collide) const;

private:
    friend class Collider;
    void Add(Collider& c);
    void Remove(Collider& c);

    using Key = std::pair<uint64_t, uint64_t>; // instance ids, smaller first
    struct Contact {
        Key key;
        Ref<Collider> first; // enabled earlier
        Ref<Collider> second;
    };
    struct Entry {
        Collider* collider;
        const SceneNode* node;
        bool trigger;
        bool fixed; // Collider::isStatic
        size_t order;
        Aabb box;
        const Volume* volume; // the collider's own, unchanged during the step
    };
    void FindOverlaps(std::vector<Contact>& out);
    // Puts the entries in the order the last step's sweep left them, newcomers last.
    void SeedWithLastOrder();
    // Volume::Overlap of the two, kept for volumes that have not changed.
    bool VolumesOverlap(const Entry& a, const Entry& b);

    std::vector<Collider*> colliders;
    std::vector<Contact> contacts; // overlapping as of the last step
    // Working lists of a step, kept so that a step in play allocates nothing.
    std::vector<size_t> takingPart; // indices into colliders
    std::vector<Entry> entries;
    uint64_t sweeps = 0; // steps swept so far
    static constexpr size_t NOT_SEEDED = static_cast<size_t>(-1);
    std::vector<size_t> seeded; // by the last sweep's rank: the entry of that collider, if any
    std::vector<size_t> newcomers;
    std::vector<Entry> reordered;
    struct OverlapAnswer {
        uint64_t first = 0; // Collider::placedStamp of each side, in the order tested
        uint64_t second = 0;
        bool overlap = false;
    };
    std::array<OverlapAnswer, 64> overlapAnswers{};
    std::vector<std::pair<const Entry*, const Entry*>> found;
    std::vector<Contact> now;
    std::vector<Key> before;
    std::vector<Key> after;
    std::vector<Contact> exits;
    std::vector<Contact> enters;
    std::vector<Contact> stays;
    std::vector<Key> unheard;
};

} // namespace dh
