#include "game/units/FIreGun.h"

#include "engine/log/Log.h"
#include "engine/scene/NodePool.h"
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
        // Bullets fly many a second in a fight: their copies are reused.
        NodePool& pool = GetScene().System<NodePool>();
        SceneNode& bullet = pool.Take(bulletPrefab, muzzle, YawToward(dir));
        const float flight = speed > 0.0f ? dir.Length() / speed : 0.0f;
        // The bullet flies to where the target stood when it was fired, not after it, and
        // goes back to the pool at the end of the frame in which it arrives.
        Tweens& tweens = GetScene().System<Tweens>();
        tweens.KillTweensOf(bullet);
        tweens.Move(bullet, target, flight).SetEase(Ease::Linear);
        pool.PutBack(bullet, flight);
    }
    if (ParticlesManager* particles = ParticlesManager::Instance())
        particles->Shot(muzzle);
    PlayGameSound(GameSound::Shot);
}

} // namespace dh
