#include "game/units/FIreGun.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/fx/ParticlesManager.h"
#include "game/fx/SoundManager.h"
#include "game/island/Level.h"
#include "game/units/Facing.h"
#include "game/units/Unit.h"
#include "game/units/UnitAnimationEventHandler.h"

namespace dh {

void FIreGun::OnAnimationEvent(std::string_view eventName) {
    if (eventName == UnitAnimationEventHandler::CHOP_EVENT)
        Chop();
}

void FIreGun::Chop() {
    Log("Chop");
    Unit* shooter = unit.Get();
    Level* level = Level::Instance();
    Unit* e = shooter && level ? level->GetNearestEnemy(shooter) : nullptr;
    if (!e)
        return;
    const Vec3 muzzle = (startPoint ? *startPoint : Node()).Position();
    const Vec3 target = e->Node().Position();
    const Vec3 dir = target - muzzle;
    if (bulletPrefab) {
        SceneNode& bullet = GetScene().Spawn(bulletPrefab, muzzle, YawToward(dir));
        Ref<SceneNode> flying(bullet);
        // The bullet flies to where the target stood when it was fired, not after it.
        GetScene()
            .System<Tweens>()
            .Move(bullet, target, speed > 0.0f ? dir.Length() / speed : 0.0f)
            .SetEase(Ease::Linear)
            .OnComplete([flying] {
                if (SceneNode* b = flying.Get())
                    Destroy(*b);
            });
    }
    if (ParticlesManager* particles = ParticlesManager::Instance())
        particles->Shot(muzzle);
    PlayGameSound(GameSound::Shot);
}

} // namespace dh
