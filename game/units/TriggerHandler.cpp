/*
 * Looks for a Unit exactly one level above the entering collider's node; without a parent or Unit
 * there, nothing happens.
 */
#include "game/units/TriggerHandler.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneNode.h"
#include "game/units/Unit.h"

namespace dh {

void TriggerHandler::OnTriggerEnter(Collider& other) {
    SceneNode* parent = other.Node().Parent();
    if (Unit* unit = parent ? parent->GetComponent<Unit>() : nullptr)
        unit->ClearBackPack();
}

} // namespace dh
