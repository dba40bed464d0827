#pragma once

#include "engine/scene/Template.h"
#include "game/board/MergeData.h"
#include "game/scene/UnitKinds.h"

#include <memory>
#include <string>

namespace dh {

// Gives the catalogue one unit template per kind and level it lists. A unit is a node
// carrying the Unit, a picking collider on the units' layer, a small body collider on a
// child node (what the boat's unload volume feels), a navigation agent that is off until
// a run, and a "Model" node with the animator, the chop event handler and the rig the
// poses turn. Workers hold a tool and carry backpack slots for a full load; the gun
// soldier holds a rifle that aims and shoots. `kinds` says how each kind is built.
void AddUnitTemplates(MergeData& mergeData, const UnitKinds& kinds);
// An enemy (side 3) built as the melee soldiers are, with parameters and a damage of its
// own; every copy keeps its parameters alive for as long as it exists.
Template EnemyUnitTemplate(std::string name, std::string id, int damage,
                           std::shared_ptr<const UnitParamsData> params);

} // namespace dh
