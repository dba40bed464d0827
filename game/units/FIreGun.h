#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/Template.h"

#include <string_view>

namespace dh {

class Unit;

// The gun soldier's visible shot: at each chop event of its attack a bullet flies from
// the muzzle to where the nearest opponent stands, and the muzzle flashes. The damage is
// the attack's business and does not wait for the bullet.
class FIreGun : public Component {
public:
    Ref<Unit> unit;            // the soldier that shoots, authored
    Ref<SceneNode> startPoint; // the muzzle, authored; the model's node when none
    Template bulletPrefab;     // the bullet, authored; no bullet when none
    float speed = 10.0f;       // bullet speed, world units per second, > 0

    // One shot at the nearest opponent, whatever its distance; none without an opponent.
    void Chop();

    void OnAnimationEvent(std::string_view eventName) override;
};

} // namespace dh
