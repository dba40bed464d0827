/*
 * Groundwork for building looks in code. Meshes are made once and shared through a cache, AddPart
 * hangs them under a node as drawn children, and AddLook wraps a template's builder so that the
 * decoration follows it.
 */
#include "game/scene/looks/LookParts.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/Template.h"

#include <map>

namespace dh {

SharedMesh CachedMesh(const std::string& key, const std::function<Mesh()>& make) {
    static std::map<std::string, SharedMesh> cache;
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    // The key alone decides what comes back, so it must spell out whatever changes the shape or
    // colour; for a known key `make` never runs.
    SharedMesh mesh = std::make_shared<const Mesh>(make());
    cache.emplace(key, mesh);
    return mesh;
}

MeshRenderer& AddPart(SceneNode& parent, std::string name, SharedMesh mesh, Vec3 localPosition,
                      Vec3 localEuler, bool castsShadow) {
    SceneNode& node = parent.CreateChild(std::move(name));
    node.SetLocalPosition(localPosition);
    node.SetLocalEulerAngles(localEuler);
    MeshRenderer& r = node.AddComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.castsBlobShadow = castsShadow;
    return r;
}

void AddLook(Template& tpl, std::function<void(SceneNode&)> look) {
    if (!tpl || !look)
        return;
    // The old builder moves into the new one, so looks added in turn run in the order they were
    // added.
    tpl.build = [build = std::move(tpl.build), look = std::move(look)](SceneNode& root) {
        build(root);
        look(root);
    };
}

LookDice::LookDice(std::string_view seed) : state(14695981039346656037ull) {
    for (char c : seed)
        state = (state ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    // Xorshift never leaves zero: shifts and xors of zero give zero again.
    if (state == 0)
        state = 1;
}

float LookDice::Range(float low, float high) {
    // xorshift64*: plenty for scattering bushes.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    // A float holds 24 bits exactly, so the fraction stays below 1.
    uint64_t bits = (state * 2685821657736338717ull) >> 40; // 24 bits
    return low + (high - low) * static_cast<float>(bits) / static_cast<float>(1u << 24);
}

int LookDice::Below(int count) {
    if (count <= 0)
        return 0;
    int i = static_cast<int>(Range(0.0f, static_cast<float>(count)));
    // A very large count can round up as a float; this keeps the index in range.
    return i < count ? i : count - 1;
}

} // namespace dh
