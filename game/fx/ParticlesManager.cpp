#include "game/fx/ParticlesManager.h"

#include "engine/math/Scalar.h"
#include "engine/physics/Camera.h"
#include "engine/scene/NodePool.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace dh {

namespace {

constexpr float OUTWARD_PUSH = 0.1f;  // each end of the can-merge hint, along the line between the units
constexpr float TOWARD_CAMERA = 2.0f; // each end, toward the camera

Vec3 CameraPosition(Vec3 fallback) {
    Camera* camera = Camera::Main();
    return camera ? camera->Node().Position() : fallback;
}

// The turn about the up axis that points the right axis along `d`, with the angle taken
// in 3D (a steep line keeps its full angle to the right axis).
Quat TurnAlong(Vec3 d) {
    if (d.Length() < NORMALIZE_EPSILON)
        return Quat::Identity();
    float cosine = Clamp(Vec3::Dot(Vec3::Right(), d.Normalized()), -1.0f, 1.0f);
    float angle = std::acos(cosine) * RAD2DEG;
    if (d.z > 0.0f)
        angle = -angle;
    return Quat::AngleAxis(angle, Vec3::Up());
}

void PlaceAndTurn(const Ref<SceneNode>& node, Vec3 position, Quat rotation) {
    if (node) {
        node->SetPosition(position);
        node->SetRotation(rotation);
    }
}

void PlayIfIdle(const Ref<ParticleSystem>& system) {
    if (system && !system->IsPlaying())
        system->Play();
}

void Stop(const Ref<ParticleSystem>& system) {
    if (system)
        system->Stop();
}

} // namespace

void ParticlesManager::InitInstUnitParticle(Vec3 pos) {
    if (!instUnitParticle)
        return;
    SceneNode& effect = GetScene().Spawn(instUnitParticle, nullptr);
    effect.SetPosition(pos);
    Expire(effect);
}

void ParticlesManager::InitMergeParticle(Vec3 pos) {
    SetParticle(mergeParticle, pos, std::nullopt, nullptr);
}

void ParticlesManager::InitResurceParticle(std::string_view id, Vec3 pos) {
    for (const ResurceParticle& entry : resurceParticles)
        if (entry.id == id) {
            SetParticle(entry.particlePrefab, pos, std::nullopt, nullptr);
            return;
        }
}

void ParticlesManager::Shot(Vec3 pos) {
    SetParticle(shot, pos, std::nullopt, nullptr);
}

void ParticlesManager::SetParticle(const Template& tpl, Vec3 pos, std::optional<Quat> rot,
                                   SceneNode* parent) {
    if (!tpl)
        return;
    if (parent) {
        Expire(GetScene().Spawn(tpl, pos, rot.value_or(Quat::Identity()), parent));
        return;
    }
    // Shots and hits come many a second in a fight: their copies are reused.
    NodePool& pool = GetScene().System<NodePool>();
    SceneNode& effect = pool.Take(tpl, pos, rot.value_or(Quat::Identity()));
    pool.PutBack(effect, timeToDestroyParticle);
    lentEffects.push_back({Ref<SceneNode>(effect), Ref<ParticleSystem>(effect.GetComponent<ParticleSystem>()),
                           GetScene().Clock().time});
}

void ParticlesManager::OnUpdate() {
    const double now = GetScene().Clock().time;
    NodePool& pool = GetScene().System<NodePool>();
    // A system that has stopped by itself draws nothing and draws no random numbers any
    // more, so the early return shows the player exactly what the lifetime would. The
    // frame of the take is skipped: a copy spawned inside a start-up starts playing later.
    std::erase_if(lentEffects, [&](const LentEffect& e) {
        SceneNode* node = e.node.Get();
        if (!node || !node->ActiveSelf() || now - e.takenAt >= timeToDestroyParticle)
            return true;
        const ParticleSystem* system = e.system.Get();
        if (!system || e.takenAt >= now || system->IsPlaying())
            return false;
        pool.PutBack(*node);
        return true;
    });
}

void ParticlesManager::ShowMagnetPlus(Vec3 posA, Vec3 posB) {
    Vec3 camera = CameraPosition(posA);
    Vec3 u = (posB - posA).Normalized();
    Vec3 a = (camera - posA).Normalized();
    Vec3 b = (camera - posB).Normalized();
    Vec3 endA = posA - u * OUTWARD_PUSH + a * TOWARD_CAMERA;
    Vec3 endB = posB + u * OUTWARD_PUSH + b * TOWARD_CAMERA;
    Vec3 d = endB - endA;
    Quat turn = TurnAlong(d);
    if (magnetPlus)
        magnetPlus->Node().SetPosition(endA + d * 0.5f);
    PlaceAndTurn(magnetPlusATR, endA, turn);
    PlaceAndTurn(magnetPlusBTR, endB, turn);
    PlayIfIdle(magnetPlus);
    PlayIfIdle(magnetPlusA);
    PlayIfIdle(magnetPlusB);
}

void ParticlesManager::ShowMagnetMinus(Vec3 posA, Vec3 posB) {
    Vec3 camera = CameraPosition(posA);
    Vec3 endA = posA + (camera - posA).Normalized() * TOWARD_CAMERA;
    Vec3 endB = posB + (camera - posB).Normalized() * TOWARD_CAMERA;
    Vec3 d = endB - endA;
    PlaceAndTurn(magnetMinusTR, endA + d * 0.5f, TurnAlong(d));
    PlayIfIdle(magnetMinus);
}

void ParticlesManager::StopShowingMagnets() {
    Stop(magnetPlus);
    Stop(magnetPlusA);
    Stop(magnetPlusB);
    Stop(magnetMinus);
}

void ParticlesManager::Expire(SceneNode& effect) {
    GetScene().Destroy(effect, timeToDestroyParticle);
}

} // namespace dh
