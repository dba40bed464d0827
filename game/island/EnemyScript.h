#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/units/Unit.h"

#include <vector>

namespace dh {

// A staged encounter for recording video, triggered by a control in the scene: the
// first trigger drops a hard-hitting pair of enemies on the island's first two spawn
// points, every later one weakens that pair. The pair joins the island's enemies, so
// from the next run on it fights like any other.
class EnemyScript : public Component {
public:
    static constexpr int SPAWN_DAMAGE = 10;    // health each blow of the fresh pair takes
    static constexpr int DECREASED_DAMAGE = 1; // after a later trigger

    bool callOnce = false;           // the pair has been spawned
    std::vector<Ref<Unit>> enemies; // the pair; members that are gone read as none

    // The trigger: spawns the pair the first time, weakens it every later time.
    void SpawnEnemy();
    // The pair's blows take DECREASED_DAMAGE; nothing before the pair is spawned.
    void DecreaseDamage();
};

} // namespace dh
