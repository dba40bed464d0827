#include "engine/physics/Physics.h"

#include "engine/log/Log.h"
#include "engine/math/InsertionSort.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"

#include <algorithm>

namespace dh {

namespace {

bool Finite(const Aabb& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
           std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

// Destroyed this frame, itself or with its node or an ancestor: freed at the end of the
// frame, and already out of every query and event.
bool Leaving(const Scene& scene, const Collider& c) {
    if (!scene.AnyDestroying())
        return false;
    if (c.IsDestroying())
        return true;
    for (const SceneNode* n = &c.Node(); n; n = n->Parent())
        if (n->IsDestroying())
            return true;
    return false;
}

float OnAxis(Vec3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The axis along which the boxes' centres vary most.
template <class Entries> int SweepAxis(const Entries& entries) {
    if (entries.empty())
        return 0;
    Vec3 sum;
    Vec3 sumSq;
    for (const auto& e : entries) {
        Vec3 c = (e.box.min + e.box.max) * 0.5f;
        sum += c;
        sumSq += Vec3::Scale(c, c);
    }
    float n = static_cast<float>(entries.size());
    Vec3 spread = sumSq / n - Vec3::Scale(sum / n, sum / n);
    if (spread.x >= spread.y && spread.x >= spread.z)
        return 0;
    return spread.y >= spread.z ? 1 : 2;
}

using Hook = void (Component::*)(Collider&);

// Calls `hook` on every active and enabled component of a's node, then of b's node. Once
// begun, an event reaches both sides even if a handler disables or destroys one of them,
// so that each side hears its enter and its exit alike; only freeing (a scene load run
// from a handler) cuts it short. Components are freed at the end of the frame, never
// within a step, so while a side's collider lives its node's list only grows: the ones
// there when the side's turn began are the ones that hear it.
void NotifyBoth(const Ref<Collider>& a, const Ref<Collider>& b, Hook hook) {
    for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        if (!*self || !*other)
            return;
        size_t listeners = (*self)->Node().Components().size();
        for (size_t i = 0; i < listeners; ++i) {
            if (!*self || !*other)
                return;
            Component* c = (*self)->Node().Components()[i].get();
            if (c->IsActiveAndEnabled() && !c->IsDestroying())
                (c->*hook)(**other);
        }
    }
}

template <class Fn> void ForEachHit(const Scene& scene, const std::vector<Collider*>& colliders,
                                    const Ray& ray, float maxDistance, LayerMask mask, QueryTriggers triggers,
                                    Fn&& fn) {
    Ray r(ray.origin, ray.direction);
    if (!(r.direction.SqrLength() > 0.5f)) {
        LogTagged("physics", "ray cast with no direction ignored");
        return;
    }
    if (!(maxDistance >= 0.0f))
        return;
    for (Collider* c : colliders) {
        if (Leaving(scene, *c) || (triggers == QueryTriggers::Ignore && c->isTrigger) ||
            (mask & LayerBit(c->Node().Layer())) == 0)
            continue;
        const Collider::Placed& placed = c->PlacedVolume();
        if (!Finite(placed.bounds) || !placed.bounds.MeetsRay(r, maxDistance))
            continue;
        if (auto h = placed.volume.Raycast(r, maxDistance))
            fn(RaycastHit{c, r.GetPoint(h->distance), h->distance, h->normal});
    }
}

} // namespace

void Physics::Add(Collider& c) {
    if (c.world)
        return;
    c.world = this;
    colliders.push_back(&c);
}

void Physics::Remove(Collider& c) {
    if (c.world != this)
        return;
    c.world = nullptr;
    std::erase(colliders, &c);
}

void Physics::OnUnload() {
    for (Collider* c : colliders)
        c->world = nullptr;
    colliders.clear();
    contacts.clear();
    now.clear();
    exits.clear();
    enters.clear();
    stays.clear();
}

void Physics::FindOverlaps(std::vector<Contact>& out) {
    // Only a collider that has a possible partner needs its volume: a trigger pairs with any
    // other collider (a fixed one only with one that moves), a plain collider only with a
    // trigger (a fixed one only with a trigger that moves).
    takingPart.clear();
    int triggers = 0;
    int movingTriggers = 0;
    int moving = 0;
    for (size_t i = 0; i < colliders.size(); ++i) {
        const Collider* c = colliders[i];
        if (Leaving(scene, *c))
            continue;
        takingPart.push_back(i);
        triggers += c->isTrigger;
        movingTriggers += c->isTrigger && !c->isStatic;
        moving += !c->isStatic;
    }
    const int all = static_cast<int>(takingPart.size());
    auto hasPartner = [&](const Collider& c) {
        if (c.isTrigger)
            return c.isStatic ? moving > 0 : all > 1;
        return c.isStatic ? movingTriggers > 0 : triggers > 0;
    };
    entries.clear();
    for (size_t i : takingPart) {
        Collider* c = colliders[i];
        if (!hasPartner(*c))
            continue;
        const Collider::Placed& placed = c->PlacedVolume();
        // A node placed at NaN can overlap nothing, and would break the sort below.
        if (Finite(placed.bounds))
            entries.push_back({c, &c->Node(), c->isTrigger, c->isStatic, i, placed.bounds, &placed.volume});
    }
    // Sweep along the axis the colliders are most spread over: only boxes whose ranges
    // on it meet are compared at all.
    int axis = SweepAxis(entries);
    SeedWithLastOrder();
    InsertionSort(entries.begin(), entries.end(), [axis](const Entry& a, const Entry& b) {
        float x = OnAxis(a.box.min, axis);
        float y = OnAxis(b.box.min, axis);
        return x != y ? x < y : a.order < b.order;
    });
    ++sweeps;
    for (size_t rank = 0; rank < entries.size(); ++rank) {
        entries[rank].collider->sweptIn = sweeps;
        entries[rank].collider->sweptRank = rank;
    }
    found.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& a = entries[i];
        float end = OnAxis(a.box.max, axis);
        for (size_t j = i + 1; j < entries.size() && OnAxis(entries[j].box.min, axis) <= end; ++j) {
            const Entry& b = entries[j];
            if ((!a.trigger && !b.trigger) || (a.fixed && b.fixed) || a.node == b.node ||
                !a.box.Overlaps(b.box) || !VolumesOverlap(a, b))
                continue;
            found.emplace_back(a.order < b.order ? std::pair{&a, &b} : std::pair{&b, &a});
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        return x.first->order != y.first->order ? x.first->order < y.first->order
                                                : x.second->order < y.second->order;
    });
    out.clear();
    for (const auto& [first, second] : found) {
        uint64_t a = first->collider->InstanceId();
        uint64_t b = second->collider->InstanceId();
        out.push_back({{std::min(a, b), std::max(a, b)},
                       Ref<Collider>(first->collider),
                       Ref<Collider>(second->collider)});
    }
}

bool Physics::VolumesOverlap(const Entry& a, const Entry& b) {
    // Boxes standing on the deck or in the unloading zone overlap the same way step after
    // step; the exact test is the costly part of a step. The stamps name the volumes, so
    // an answer kept for them is the answer the test would give again.
    const uint64_t first = a.collider->placedStamp;
    const uint64_t second = b.collider->placedStamp;
    OverlapAnswer& kept = overlapAnswers[((first * 0x9E3779B97F4A7C15ull) ^ second) % overlapAnswers.size()];
    if (kept.first != first || kept.second != second)
        kept = {first, second, Volume::Overlap(*a.volume, *b.volume)};
    return kept.overlap;
}

void Physics::SeedWithLastOrder() {
    // Most colliders stand still or move a little from one step to the next, so in the
    // last step's order the entries are sorted, or nearly. The order is total (the
    // collider's place breaks ties), so the sort ends the same whatever it starts from.
    const size_t lastCount = seeded.size();
    std::fill(seeded.begin(), seeded.end(), NOT_SEEDED);
    newcomers.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Collider& c = *entries[i].collider;
        if (c.sweptIn == sweeps && c.sweptRank < lastCount && seeded[c.sweptRank] == NOT_SEEDED)
            seeded[c.sweptRank] = i;
        else
            newcomers.push_back(i);
    }
    reordered.clear();
    for (size_t i : seeded)
        if (i != NOT_SEEDED)
            reordered.push_back(entries[i]);
    for (size_t i : newcomers)
        reordered.push_back(entries[i]);
    entries.swap(reordered);
    seeded.resize(entries.size());
}

void Physics::Step(float) {
    FindOverlaps(now);
    auto sortedKeys = [](const std::vector<Contact>& list, std::vector<Key>& keys) {
        keys.clear();
        for (const Contact& c : list)
            keys.push_back(c.key);
        std::sort(keys.begin(), keys.end());
    };
    sortedKeys(contacts, before);
    sortedKeys(now, after);
    auto has = [](const std::vector<Key>& keys, const Key& k) {
        return std::binary_search(keys.begin(), keys.end(), k);
    };

    exits.clear();
    for (const Contact& c : contacts)
        if (!has(after, c.key))
            exits.push_back(c);
    enters.clear();
    stays.clear();
    for (const Contact& c : now)
        (has(before, c.key) ? stays : enters).push_back(c);
    contacts.swap(now);

    auto takesPart = [this](const Ref<Collider>& r) {
        Collider* c = r.Get();
        return c && c->world == this && !Leaving(scene, *c);
    };
    auto lives = [this](const Ref<Collider>& r) { return r && !Leaving(scene, *r); };
    // Each event is checked as its turn comes: an earlier handler may have changed things.
    for (const Contact& c : exits)
        if (lives(c.first) && lives(c.second))
            NotifyBoth(c.first, c.second, &Component::OnTriggerExit);
    unheard.clear();
    for (const Contact& c : enters) {
        if (takesPart(c.first) && takesPart(c.second))
            NotifyBoth(c.first, c.second, &Component::OnTriggerEnter);
        else
            unheard.push_back(c.key); // no enter heard, so no exit owed later
    }
    for (const Contact& c : stays)
        if (takesPart(c.first) && takesPart(c.second))
            NotifyBoth(c.first, c.second, &Component::OnTriggerStay);
    if (!unheard.empty())
        std::erase_if(contacts, [&](const Contact& c) {
            return std::find(unheard.begin(), unheard.end(), c.key) != unheard.end();
        });
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                           QueryTriggers triggers) const {
    std::optional<RaycastHit> best;
    ForEachHit(scene, colliders, ray, maxDistance, mask, triggers, [&](const RaycastHit& h) {
        if (!best || h.distance < best->distance)
            best = h;
    });
    return best;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                            QueryTriggers triggers) const {
    std::vector<RaycastHit> hits;
    ForEachHit(scene, colliders, ray, maxDistance, mask, triggers,
               [&](const RaycastHit& h) { hits.push_back(h); });
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

} // namespace dh
