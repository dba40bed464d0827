/*
 * Builds the particle effects that ParticlesManager lacks and adds the signs that accompany the
 * merge hint. One-shot effects are described as Burst values, which BurstTemplate turns into a
 * template whose copies each get their own systems through Author. The hint effects are instead
 * live looping systems under the manager's node, created stopped by HintSystem. AddSign then ties
 * a mesh to such a system, and HintSign shows or hides it by asking each frame whether the system
 * is emitting.
 */
#include "game/scene/looks/EffectLook.h"

#include "engine/physics/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/SceneNode.h"
#include "game/fx/ParticlesManager.h"
#include "game/scene/looks/LookParts.h"
#include "game/scene/looks/Palette.h"

namespace dh {

namespace {

// Authored values of one burst; the rest of the system keeps its defaults.
struct Burst {
    // The effects below set these fields by designated initializers, which must follow the order
    // of declaration, so moving a field here breaks those lists. A field left out keeps the
    // default given here.
    int count = 12;
    ValueRange lifetime{0.4f, 0.7f};
    ValueRange speed{2.0f, 4.0f};
    ValueRange size{0.15f, 0.3f};
    Color start = Color::White();
    // Same colour at zero alpha, so a particle fades out without changing its tint.
    Color end = Color::White().WithAlpha(0.0f);
    float gravity = 4.0f;
    ParticleShape shape{ParticleShape::Kind::Sphere, 0.3f, 25.0f};
    float endSize = 0.2f;
};

// Turns the system into a single shot: no loop and no steady rate, just one burst at time zero.
// The particle limit equals the burst's count, which is exactly enough for one shot.
void Author(ParticleSystem& ps, const Burst& b) {
    ps.looping = false;
    ps.duration = 0.2f;
    ps.rateOverTime = 0.0f;
    ps.bursts = {{0.0f, b.count}};
    ps.startLifetime = b.lifetime;
    ps.startSpeed = b.speed;
    ps.startSize = b.size;
    // A factor on the starting size: 0.2 shrinks a particle to a fifth, and a value above 1 makes
    // it grow.
    ps.endSizeScale = b.endSize;
    ps.startColor = b.start;
    ps.endColor = b.end;
    ps.gravity = b.gravity;
    ps.shape = b.shape;
    ps.maxParticles = b.count;
}

// A one-shot effect: one or more bursts from the copy's node, all playing at once.
Template BurstTemplate(std::string name, std::vector<Burst> bursts) {
    // The builder keeps its own copy of the list because the template outlives this call and may
    // be copied many times.
    return {std::move(name), [bursts](SceneNode& root) {
                for (size_t i = 0; i < bursts.size(); ++i) {
                    // The first burst goes on the copy's root and later ones on children. An
                    // effect with two bursts has systems on the root and on "Burst1".
                    SceneNode& node = i == 0 ? root : root.CreateChild("Burst" + std::to_string(i));
                    Author(node.AddComponent<ParticleSystem>(), bursts[i]);
                }
            }};
}

// A system that plays only while the hint is shown; upward so it reads as lively.
ParticleSystem& HintSystem(SceneNode& node, Color color, float rate, float radius) {
    ParticleSystem& ps = node.AddComponent<ParticleSystem>();
    // The hint must stay silent until it is asked for, so enabling the node may not start the
    // system.
    ps.playOnEnable = false;
    ps.looping = true;
    ps.duration = 1.0f;
    ps.rateOverTime = rate;
    ps.startLifetime = {0.35f, 0.6f};
    ps.startSpeed = {0.4f, 1.0f};
    ps.startSize = {0.12f, 0.22f};
    ps.endSizeScale = 0.3f;
    ps.startColor = color;
    ps.endColor = color.WithAlpha(0.0f);
    // Negative gravity lifts the particles.
    ps.gravity = -1.5f;
    ps.shape = {ParticleShape::Kind::Sphere, radius, 25.0f};
    // Ample room: at the highest rate used here, 30 a second, and the longest lifetime, 0.6
    // seconds, about 18 particles are alive at once.
    ps.maxParticles = 60;
    // Added outside a scene's build it has already started on enabling.
    ps.Stop();
    return ps;
}

// Puts the sign's mesh on a child of the system's node. HintSign switches children only, so its
// own node stays active and keeps receiving updates while the sign is hidden.
void AddSign(SceneNode& at, ParticleSystem& system, Color color, bool plus) {
    HintSign& sign = at.AddComponent<HintSign>();
    sign.system = Ref<ParticleSystem>(system);
    // The key names only the kind of sign. That is enough while the plus is green and the minus
    // red; a second colour for either would need its own key.
    SharedMesh mesh = CachedMesh(plus ? "hint plus" : "hint minus", [color, plus] {
        // Drawn in the node's x-y plane, seen along +z; a white rim under the colour.
        Mesh m = MakeRoundedBox({1.1f, 0.4f, 0.08f}, 0.1f, 1, Color::White());
        // The coloured bar is smaller in the plane but thicker, 0.12 against 0.08, so it stands
        // 0.02 proud of the white on both faces. White stays visible as a rim of 0.1 at the ends
        // and 0.09 along the sides.
        m.Append(MakeRoundedBox({0.9f, 0.22f, 0.12f}, 0.08f, 1, color), Mat4::Identity());
        if (plus) {
            // The upright bar has the same proportions. Its white part is thinner than the
            // coloured crossbar, so the crossbar stays unbroken where the two meet.
            m.Append(MakeRoundedBox({0.4f, 1.1f, 0.08f}, 0.1f, 1, Color::White()), Mat4::Identity());
            m.Append(MakeRoundedBox({0.22f, 0.9f, 0.12f}, 0.08f, 1, color), Mat4::Identity());
        }
        return m;
    });
    // Hidden from the start, until HintSign sees the system emitting.
    AddPart(at, "Sign", mesh).Node().SetActive(false);
}

} // namespace

void HintSign::OnLateUpdate() {
    // A missing system counts as not playing, so the sign stays hidden.
    bool shown = system && system->IsEmitting();
    const Camera* camera = Camera::Main();
    for (const auto& child : Node().Children()) {
        child->SetActive(shown);
        if (!shown)
            continue;
        // The lift is added in world space, so the sign stays straight above the hint however the
        // hint's node is turned.
        child->SetPosition(Node().Position() + Vec3{0.0f, LIFT, 0.0f});
        child->SetLocalScale(Vec3::One() * SCALE);
        // Copying the camera's rotation keeps the sign parallel to the screen, rather than aimed
        // at the camera's position. Without a main camera the sign keeps its last rotation.
        if (camera)
            child->SetRotation(camera->Node().Rotation());
    }
}

void DressParticles(ParticlesManager& particles) {
    // Effects the scene already authored are kept; the rest get these.
    const Color gold = palette::COIN, white = Color::White();
    // Two layers: white sparkles that fall under the default gravity, and fewer, larger, slower
    // ones that drift upward.
    if (!particles.instUnitParticle)
        particles.instUnitParticle = BurstTemplate(
            "InstUnitParticle", {{.count = 16, .start = white, .end = Color::Hex(0xaee8ff, 0.0f)},
                                 {.count = 8,
                                  .speed = {0.5f, 1.5f},
                                  .size = {0.3f, 0.5f},
                                  .start = Color::Hex(0xfff6c0, 0.8f),
                                  .end = Color::Hex(0xfff6c0, 0.0f),
                                  .gravity = -1.0f}});
    // The golden sparks fly out and fall, while the second burst is a short white flash that
    // swells: a particle starting at 0.6 ends at 0.96.
    if (!particles.mergeParticle)
        particles.mergeParticle = BurstTemplate("MergeParticle", {{.count = 28,
                                                                   .lifetime = {0.5f, 0.9f},
                                                                   .speed = {3.0f, 6.0f},
                                                                   .size = {0.2f, 0.35f},
                                                                   .start = gold,
                                                                   .end = Color::Hex(0xff8a1f, 0.0f),
                                                                   .gravity = 6.0f},
                                                                  {.count = 10,
                                                                   .lifetime = {0.3f, 0.5f},
                                                                   .speed = {0.5f, 1.0f},
                                                                   .size = {0.6f, 0.9f},
                                                                   .start = white.WithAlpha(0.9f),
                                                                   .end = white.WithAlpha(0.0f),
                                                                   .gravity = 0.0f,
                                                                   .endSize = 1.6f}});
    // An entry counts only if it also has a template; an id alone does not keep the built-in
    // effect out.
    auto hasHit = [&](const std::string& id) {
        for (const ResurceParticle& hit : particles.resurceParticles)
            if (hit.id == id && hit.particlePrefab)
                return true;
        return false;
    };
    // The chips fall with gravity 9 and the leaf-coloured bits with 3, so the leaves hang in the
    // air longer.
    if (!hasHit("wood"))
        particles.resurceParticles.push_back(
            {"wood", BurstTemplate("WoodChips", {{.count = 10,
                                                  .speed = {2.0f, 3.5f},
                                                  .size = {0.1f, 0.18f},
                                                  .start = palette::LOG_END,
                                                  .end = palette::LOG.WithAlpha(0.0f),
                                                  .gravity = 9.0f},
                                                 {.count = 6,
                                                  .speed = {1.0f, 2.0f},
                                                  .size = {0.14f, 0.22f},
                                                  .start = palette::LEAVES_LIGHT,
                                                  .end = palette::LEAVES.WithAlpha(0.0f),
                                                  .gravity = 3.0f}})});
    // The chips drop quickly while the pale dust rises slightly and grows to one and a half times
    // its size.
    if (!hasHit("stone"))
        particles.resurceParticles.push_back(
            {"stone", BurstTemplate("StoneDust", {{.count = 10,
                                                   .speed = {2.0f, 3.5f},
                                                   .size = {0.1f, 0.2f},
                                                   .start = palette::STONE,
                                                   .end = palette::STONE_DARK.WithAlpha(0.0f),
                                                   .gravity = 9.0f},
                                                  {.count = 5,
                                                   .lifetime = {0.5f, 0.8f},
                                                   .speed = {0.3f, 0.8f},
                                                   .size = {0.4f, 0.6f},
                                                   .start = Color::Hex(0xe6e2da, 0.7f),
                                                   .end = Color::Hex(0xe6e2da, 0.0f),
                                                   .gravity = -0.5f,
                                                   .endSize = 1.5f}})});

    SceneNode& root = particles.Node();
    const Color green = Color::Hex(0x46d85c), red = Color::Hex(0xff4b4b);
    // This one test covers the whole plus hint: when the scene supplies magnetPlus, the A and B
    // systems and their nodes are left as they are.
    if (!particles.magnetPlus) {
        SceneNode& plus = root.CreateChild("MagnetPlus");
        particles.magnetPlus = Ref<ParticleSystem>(HintSystem(plus, green, 30.0f, 0.35f));
        SceneNode& a = root.CreateChild("MagnetPlusA");
        SceneNode& b = root.CreateChild("MagnetPlusB");
        particles.magnetPlusATR = Ref<SceneNode>(a);
        particles.magnetPlusBTR = Ref<SceneNode>(b);
        // The two end systems emit at about half the rate of the middle one and from a smaller
        // sphere.
        particles.magnetPlusA = Ref<ParticleSystem>(HintSystem(a, green, 14.0f, 0.25f));
        particles.magnetPlusB = Ref<ParticleSystem>(HintSystem(b, green, 14.0f, 0.25f));
    }
    if (!particles.magnetMinus) {
        SceneNode& minus = root.CreateChild("MagnetMinus");
        particles.magnetMinusTR = Ref<SceneNode>(minus);
        particles.magnetMinus = Ref<ParticleSystem>(HintSystem(minus, red, 24.0f, 0.4f));
    }
    // The signs go with whichever systems the hint plays.
    AddSign(particles.magnetPlus->Node(), *particles.magnetPlus, green, true);
    // Both references are set by now, either by the scene or by the blocks above, so the signs
    // must be added after them.
    AddSign(particles.magnetMinus->Node(), *particles.magnetMinus, red, false);
}

} // namespace dh
