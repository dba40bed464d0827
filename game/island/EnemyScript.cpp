/*
 * Stages the pair through the current Level and keeps references to its members, with callOnce
 * choosing between spawning and weakening.
 */
#include "game/island/EnemyScript.h"

#include "engine/log/Log.h"
#include "game/island/Level.h"

namespace dh {

void EnemyScript::SpawnEnemy() {
    if (callOnce) {
        DecreaseDamage();
        return;
    }
    Level* island = Level::Instance();
    if (!island) {
        // Nothing is staged, so the next trigger tries again.
        LogTagged("island", "enemy encounter triggered without an island; nothing spawned");
        return;
    }
    enemies.clear();
    for (Unit* enemy : island->SpawnEnemyForVideo()) {
        enemy->SetDamage(SPAWN_DAMAGE);
        enemies.emplace_back(enemy);
    }
    // Set even when the island returned fewer than two enemies, so a later trigger weakens those
    // and spawns no more.
    callOnce = true;
}

void EnemyScript::DecreaseDamage() {
    if (!callOnce)
        return;
    for (const Ref<Unit>& enemy : enemies)
        if (enemy)
            enemy->SetDamage(DECREASED_DAMAGE);
}

} // namespace dh
