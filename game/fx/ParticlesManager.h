#pragma once

#include "engine/fx/ParticleSystem.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/Template.h"
#include "game/core/SingletonMono.h"
#include "game/fx/ResurceParticle.h"

#include <optional>
#include <string_view>
#include <vector>

namespace dh {

// The board's particle effects: one-shot effects made from templates and taken away
// after a fixed lifetime (those without a parent go back to the scene's node pool, sooner
// once their particles have played out), and the merge hint, persistent systems placed
// between the dragged unit and the unit under it on every drag update. Any template
// or system that is not authored is simply not shown.
class ParticlesManager : public SingletonMono<ParticlesManager> {
public:
    float timeToDestroyParticle = 5.0f; // lifetime of every one-shot effect, seconds, >= 0
    Template mergeParticle;             // merge effect
    Template instUnitParticle;          // effect of a unit placed on the board
    Ref<ParticleSystem> magnetPlus;     // middle system of the can-merge hint
    Ref<ParticleSystem> magnetPlusA;    // end system at the dragged unit
    Ref<ParticleSystem> magnetPlusB;    // end system at the other unit
    Template shot;                      // gun shot effect at the muzzle
    Ref<SceneNode> magnetPlusATR;       // node placed at the dragged unit's end
    Ref<SceneNode> magnetPlusBTR;       // node placed at the other unit's end
    Ref<ParticleSystem> magnetMinus;    // the cannot-merge hint
    Ref<SceneNode> magnetMinusTR;       // node placed for the cannot-merge hint
    // Hit effects by resource kind; the first entry of a kind counts.
    std::vector<ResurceParticle> resurceParticles;

    // A unit placed on the board at `pos`, keeping the template's own rotation.
    void InitInstUnitParticle(Vec3 pos);
    // Two units merged at `pos`.
    void InitMergeParticle(Vec3 pos);
    // A resource of kind `id` hit by a tool at `pos`; nothing for a kind without an effect.
    void InitResurceParticle(std::string_view id, Vec3 pos);
    // A gun fired from `pos`.
    void Shot(Vec3 pos);
    // Shows the effect (identity rotation when `rot` is absent) and takes it away after
    // timeToDestroyParticle seconds.
    void SetParticle(const Template& tpl, Vec3 pos, std::optional<Quat> rot, SceneNode* parent);

    // posA: the dragged unit, posB: the unit under it. Each end is lifted 2 units toward
    // the camera so that the hint draws in front of the units.
    void ShowMagnetPlus(Vec3 posA, Vec3 posB);
    void ShowMagnetMinus(Vec3 posA, Vec3 posB);
    void StopShowingMagnets();

    // Pooled effects whose particles have played out go back to the pool: a fight fires
    // many a second, and a copy that shows nothing need not wait out its lifetime.
    void OnUpdate() override;

private:
    void Expire(SceneNode& effect);

    // A pooled copy still lent out, and its particle system.
    struct LentEffect {
        Ref<SceneNode> node;
        Ref<ParticleSystem> system;
        double takenAt; // game time
    };
    std::vector<LentEffect> lentEffects; // in the order taken
};

} // namespace dh
