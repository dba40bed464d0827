#include "game/scene/ParticleTemplates.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/fx/ParticlesManager.h"

#include <string>

namespace dh {

namespace {

// Every one-shot effect is over within a second; its node goes a little after.
constexpr float EFFECT_LIFETIME = 2.0f; // seconds
constexpr float GRAVITY = 9.81f;        // world units per second squared

struct Look {
    float duration = 0.5f;    // seconds of emission
    bool looping = false;     // the hint systems loop, the one-shot effects do not
    ValueRange lifetime;      // seconds
    ValueRange speed;         // world units per second
    ValueRange size;          // world units
    float endSizeScale = 0.2f;
    Color startColor;
    Color endColor;
    float rate = 0.0f; // particles per second
    int burst = 0;     // particles at once when it starts
    float gravity = 0.0f;
    ParticleShape shape;
    int maxParticles = 64;
};

ParticleSystem& AddSystem(SceneNode& node, const Look& look, bool playOnEnable) {
    ParticleSystem& system = node.AddComponent<ParticleSystem>();
    system.duration = look.duration;
    system.looping = look.looping;
    system.playOnEnable = playOnEnable;
    system.startLifetime = look.lifetime;
    system.startSpeed = look.speed;
    system.startSize = look.size;
    system.endSizeScale = look.endSizeScale;
    system.startColor = look.startColor;
    system.endColor = look.endColor;
    system.rateOverTime = look.rate;
    if (look.burst > 0)
        system.bursts.push_back({0.0f, look.burst});
    system.gravity = look.gravity;
    system.shape = look.shape;
    system.maxParticles = look.maxParticles;
    return system;
}

Template OneShot(std::string name, Look look, Quat rotation = Quat::Identity()) {
    return {std::move(name), [look, rotation](SceneNode& root) {
                root.SetLocalRotation(rotation);
                AddSystem(root, look, true);
            }};
}

ParticleShape Sphere(float radius) {
    return {ParticleShape::Kind::Sphere, radius, 0.0f};
}

ParticleShape Cone(float radius, float angle) {
    return {ParticleShape::Kind::Cone, radius, angle};
}

// A fountain of cyan sparkles rising round the new unit's feet.
const Look SPAWN{.lifetime = {0.4f, 0.7f},
                 .speed = {2.5f, 4.5f},
                 .size = {0.12f, 0.22f},
                 .startColor = Color::Hex(0x9ffcff),
                 .endColor = Color::Hex(0x2e86ff, 0.0f),
                 .burst = 28,
                 .gravity = GRAVITY * 0.6f,
                 .shape = Cone(0.45f, 30.0f)};

// A golden burst, larger than the spawn: the new unit is the event.
const Look MERGE{.lifetime = {0.5f, 0.9f},
                 .speed = {3.0f, 6.0f},
                 .size = {0.15f, 0.3f},
                 .endSizeScale = 0.1f,
                 .startColor = Color::Hex(0xffe066),
                 .endColor = Color::Hex(0xff7b00, 0.0f),
                 .burst = 48,
                 .gravity = GRAVITY * 0.3f,
                 .shape = Sphere(0.3f)};

// A short flash that swells as it fades.
const Look SHOT{.duration = 0.1f,
                .lifetime = {0.08f, 0.15f},
                .speed = {0.5f, 1.5f},
                .size = {0.15f, 0.25f},
                .endSizeScale = 1.8f,
                .startColor = Color::Hex(0xfff3a0),
                .endColor = Color::Hex(0xff8c00, 0.0f),
                .burst = 10,
                .shape = Sphere(0.05f),
                .maxParticles = 16};

// Chips that fly off and fall.
Look Chips(Color start, Color end) {
    return {.lifetime = {0.4f, 0.65f},
            .speed = {2.0f, 4.0f},
            .size = {0.08f, 0.15f},
            .endSizeScale = 0.6f,
            .startColor = start,
            .endColor = end,
            .burst = 14,
            .gravity = GRAVITY,
            .shape = Sphere(0.2f),
            .maxParticles = 24};
}

// The hint: green for a merge, red for a pair that cannot merge; it loops while the drag lasts.
const Look PLUS_MIDDLE{.duration = 1.0f,
                       .looping = true,
                       .lifetime = {0.3f, 0.5f},
                       .speed = {0.3f, 0.8f},
                       .size = {0.14f, 0.22f},
                       .startColor = Color::Hex(0x7dff9a),
                       .endColor = Color::Hex(0x1fbf4a, 0.0f),
                       .rate = 30.0f,
                       .shape = Sphere(0.25f)};
// Each end streams toward the middle along its node's right axis.
const Look PLUS_END{.duration = 1.0f,
                    .looping = true,
                    .lifetime = {0.35f, 0.45f},
                    .speed = {1.8f, 2.2f},
                    .size = {0.1f, 0.16f},
                    .endSizeScale = 0.5f,
                    .startColor = Color::Hex(0xd9ffe0),
                    .endColor = Color::Hex(0x5dff7a, 0.0f),
                    .rate = 40.0f,
                    .shape = Cone(0.05f, 8.0f)};
const Look MINUS{.duration = 1.0f,
                 .looping = true,
                 .lifetime = {0.3f, 0.5f},
                 .speed = {0.5f, 1.0f},
                 .size = {0.14f, 0.22f},
                 .startColor = Color::Hex(0xff5c5c),
                 .endColor = Color::Hex(0x990000, 0.0f),
                 .rate = 30.0f,
                 .shape = Sphere(0.3f)};

// A hint system on a child of `placed`, emitting along `forward` in the placed node's frame.
Ref<ParticleSystem> HintSystem(SceneNode& placed, const std::string& name, const Look& look, Vec3 forward) {
    SceneNode& node = placed.CreateChild(name);
    node.SetLocalRotation(Quat::LookRotation(forward, Vec3::Up()));
    return Ref<ParticleSystem>(AddSystem(node, look, false));
}

} // namespace

ParticlesManager& BuildParticles(Scene& scene) {
    SceneNode& node = scene.CreateNode("ParticlesManager");
    ParticlesManager& particles = node.AddComponent<ParticlesManager>();
    particles.timeToDestroyParticle = EFFECT_LIFETIME;
    particles.mergeParticle = OneShot("MergeEffect", MERGE);
    // Its own rotation points the fountain up; the board keeps it when it spawns the effect.
    particles.instUnitParticle = OneShot("UnitSpawnEffect", SPAWN, Quat::LookRotation(Vec3::Up(), Vec3::Forward()));
    particles.shot = OneShot("ShotEffect", SHOT);
    particles.resurceParticles = {
        {"wood", OneShot("WoodHitEffect", Chips(Color::Hex(0xe09a4a), Color::Hex(0x6b4420, 0.0f)))},
        {"stone", OneShot("StoneHitEffect", Chips(Color::Hex(0xe6e6e6), Color::Hex(0x6e6e6e, 0.0f)))},
    };

    // The end nodes turn so that their right axis points from the dragged unit to the other.
    SceneNode& plusMiddle = node.CreateChild("MagnetPlus");
    particles.magnetPlus = Ref<ParticleSystem>(AddSystem(plusMiddle, PLUS_MIDDLE, false));
    SceneNode& endA = node.CreateChild("MagnetPlusATR");
    particles.magnetPlusATR = Ref<SceneNode>(endA);
    particles.magnetPlusA = HintSystem(endA, "MagnetPlusA", PLUS_END, Vec3::Right());
    SceneNode& endB = node.CreateChild("MagnetPlusBTR");
    particles.magnetPlusBTR = Ref<SceneNode>(endB);
    particles.magnetPlusB = HintSystem(endB, "MagnetPlusB", PLUS_END, -Vec3::Right());
    SceneNode& minus = node.CreateChild("MagnetMinusTR");
    particles.magnetMinusTR = Ref<SceneNode>(minus);
    particles.magnetMinus = HintSystem(minus, "MagnetMinus", MINUS, Vec3::Forward());
    return particles;
}

} // namespace dh
