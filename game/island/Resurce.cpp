#include "game/island/Resurce.h"

#include "engine/log/Log.h"
#include "engine/math/Quat.h"
#include "engine/math/Scalar.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "engine/scene/NodePool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/core/ConstParams.h"
#include "game/core/Tools.h"
#include "game/fx/ParticlesManager.h"
#include "game/fx/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace dh {

namespace {

// The ring of standing points.
constexpr float RING_RADIUS = 2.2f;      // world units from the resource
constexpr int RING_POINTS = 6;           // candidates, 60 degrees apart
constexpr float RING_STEP = 60.0f;       // degrees
constexpr float RING_SNAP = 1.0f;        // a candidate needs the mesh within this, world units
constexpr float RING_START_MIN = 145.0f; // first candidate's angle from +z toward +x, degrees
constexpr float RING_START_MAX = 225.0f;

// A blow's shake of the model.
constexpr float SHAKE_SECONDS = 0.3f;
constexpr Vec3 SHAKE_POSITION{0.05f, 0.0f, 0.05f}; // world units
constexpr int SHAKE_POSITION_VIBRATO = 20;
constexpr Vec3 SHAKE_ROTATION{5.0f, 0.0f, 5.0f}; // degrees
constexpr int SHAKE_ROTATION_VIBRATO = 10;
constexpr float SHAKE_RANDOMNESS = 90.0f;

// A piece breaking off.
constexpr float BREAK_DISTANCE = 3.0f; // how far out it lands, world units
constexpr float BREAK_HEIGHT = 2.0f;   // jump height, world units
constexpr float BREAK_SECONDS = 1.0f;

// Pieces of a restored resource vanish this long after the restore.
constexpr float RESTORE_VANISH_SECONDS = 0.2f;

} // namespace

void Resurce::OnStart() {
    InitRes();
}

void Resurce::InitRes() {
    if (wasInited)
        return;
    if (SceneNode* model = modelResurce.Get()) {
        startRot = model->EulerAngles();
        startPos = model->Position();
    } else {
        LogTagged("island", "resource " + Node().Name() + " has no model; its blows shake nothing");
    }
    countResuceCurrent = countResuceTotal;
    SetGroupsPart();
    SetPoints();
    wasInited = true;
}

void Resurce::SetGroupsPart() {
    const int pieces = static_cast<int>(partsOfRes.size());
    const int total = countResuceTotal;
    if (pieces == 0 || total <= 0)
        return;
    const int perGroup = pieces / total;
    for (int i = 0; i < total; ++i) {
        const int count = i == total - 1 ? perGroup + (pieces - total * perGroup) : perGroup;
        auto first = partsOfRes.begin() + perGroup * i;
        groupsPartOfRes.emplace_back(first, first + count);
    }
}

void Resurce::SetPoints() {
    const Navigation& navigation = GetScene().System<Navigation>();
    const Vec3 centre = Node().Position();
    const float start = Random::Range(RING_START_MIN, RING_START_MAX);
    for (int k = 0; k < RING_POINTS; ++k) {
        const float angle = (start + RING_STEP * static_cast<float>(k)) * DEG2RAD;
        const Vec3 direction{std::sin(angle), 0.0f, std::cos(angle)};
        if (std::optional<Vec3> onMesh =
                navigation.SamplePosition(centre + direction * RING_RADIUS, RING_SNAP))
            points.push_back(*onMesh);
    }
}

Vec3 Resurce::GetPoint() {
    ++curPointTotal;
    if (points.empty()) {
        // No room on the ring: the worker stands at the resource itself, so the island can
        // still be cleared.
        const Vec3 centre = Node().Position();
        return GetScene().System<Navigation>().SamplePosition(centre, NavMesh::UNLIMITED).value_or(centre);
    }
    const Vec3 point = points[static_cast<size_t>(curPoint)];
    if (++curPoint >= static_cast<int>(points.size()))
        curPoint = 0;
    return point;
}

int Resurce::AvailableCount(int tryCount) const {
    // A restore may leave the stock below 0; that is nothing left, not a debt.
    return std::max(0, std::min(countResuceCurrent, tryCount));
}

ResurceItem Resurce::ResourceExtraction(int count) {
    const int taken = AvailableCount(count);
    countResuceCurrent -= taken;
    return {id, taken};
}

SceneNode* Resurce::InstResurceBackpack() {
    if (!resBackpackPrefab) {
        LogTagged("island", "resource " + Node().Name() + " has no carried-piece template");
        return nullptr;
    }
    // Every blow of a harvest carries pieces off, and deliveries put them back.
    return &GetScene().System<NodePool>().Take(resBackpackPrefab, Node().Position(), Quat::Identity());
}

void Resurce::ExtractionEffect() {
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->PlayResurceHit(id);
    if (SceneNode* model = modelResurce.Get()) {
        // Back to the start first, so that the shakes of many blows never add up to drift.
        // A shake still running from an earlier blow would go on writing its own offsets
        // and the new one would begin from them, so it goes first.
        Tweens& tweens = GetScene().System<Tweens>();
        tweens.KillTweensOf(*model);
        model->SetRotation(Quat::Euler(startRot));
        model->SetPosition(startPos);
        tweens.ShakePosition(*model, SHAKE_SECONDS, SHAKE_POSITION, SHAKE_POSITION_VIBRATO, SHAKE_RANDOMNESS,
                             false, true);
        tweens.ShakeRotation(*model, SHAKE_SECONDS, SHAKE_ROTATION, SHAKE_ROTATION_VIBRATO, SHAKE_RANDOMNESS,
                             true);
    }
    SetDestroyEffect();
}

void Resurce::SetDestroyEffect() {
    if (groupsPartOfRes.empty())
        return;
    Tweens& tweens = GetScene().System<Tweens>();
    const Vec3 centre = Node().Position();
    for (const Ref<SceneNode>& ref : groupsPartOfRes.back()) {
        SceneNode* piece = ref.Get();
        if (!piece)
            continue;
        const Vec3 from = piece->Position();
        // The vertical term is the resource's height itself, not a difference: it only
        // shortens the outward throw, as the landing height is the resource's base.
        const Vec3 away = Vec3{centre.x - from.x, centre.y, centre.z - from.z}.Normalized() * BREAK_DISTANCE;
        piece->SetParent(nullptr, true);
        // The jump dies with the piece, so its completion never meets a freed one.
        tweens.Jump(*piece, {from.x - away.x, centre.y, from.z - away.z}, BREAK_HEIGHT, 1, BREAK_SECONDS)
            .SetEase(Ease::InSine)
            .OnComplete([piece] { Destroy(*piece); });
        tweens.Rotate(*piece, Tools::RandomRotation().EulerAngles(), BREAK_SECONDS);
    }
    groupsPartOfRes.pop_back();
    PlayGameSound(GameSound::PieceBroken);
}

bool Resurce::CheckDead() {
    if (countResuceCurrent > 0)
        return false;
    isDead = true;
    return true;
}

void Resurce::LoadDestroyedRes(int currentCount2) {
    InitRes();
    if (currentCount2 <= 0)
        isDead = true;
    countResuceCurrent = currentCount2;
    const int missing = countResuceTotal - currentCount2;
    for (int i = 0; i < missing && !groupsPartOfRes.empty(); ++i) {
        for (const Ref<SceneNode>& ref : groupsPartOfRes.back())
            if (SceneNode* piece = ref.Get())
                Destroy(*piece, RESTORE_VANISH_SECONDS);
        groupsPartOfRes.pop_back();
    }
}

void Resurce::OnTriggerEnter(Collider& other) {
    SceneNode& tool = other.Node();
    if (!tool.CompareTag(ConstParams::TAG_TOOL) || tool.ChildCount() == 0)
        return;
    if (ParticlesManager* particles = ParticlesManager::Instance())
        particles->InitResurceParticle(id, tool.Child(0).Position());
}

} // namespace dh
