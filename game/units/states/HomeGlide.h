#pragma once

#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/units/Unit.h"

namespace dh {

// The last stretch home: the unit turns to face 180 degrees the short way and glides onto
// its home together, both with the tweening library's default easing.
inline void GlideHome(Unit& unit, float seconds) {
    Tweens& tweens = unit.GetScene().System<Tweens>();
    tweens.Rotate(unit.Node(), {0.0f, 180.0f, 0.0f}, seconds);
    tweens.Move(unit.Node(), unit.startPos, seconds);
}

} // namespace dh
