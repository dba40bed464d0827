#pragma once

#include "engine/scene/Template.h"
#include "game/board/MergeData.h"
#include "game/scene/UnitKinds.h"

#include <vector>

namespace dh {

// Gives the catalogue one unit template per kind and level it lists. A unit is a node
// carrying the Unit, a picking collider on the units' layer, a small body collider on a
// child node (what the boat's unload volume feels), a navigation agent that is off until
// a run, and a "Model" node with the animator, the chop event handler and the rig the
// poses turn. Workers hold a tool and carry backpack slots for a full load; the gun
// soldier holds a rifle that aims and shoots. `kinds` says how each kind is built.
void AddUnitTemplates(MergeData& mergeData, const UnitKinds& kinds);
// An enemy (side 3) built as the player's soldiers are, with parameters, damage and pace of
// its own; every copy keeps its own parameters alive for as long as it exists.
Template EnemyUnitTemplate(const EnemyDefinition& enemy);
// One template per enemy of the list that guards the islands of `level` (its `fromLevel`
// not above it), in list order; stronger kinds join as the levels go by.
std::vector<Template> EnemyTemplates(const std::vector<EnemyDefinition>& enemies, int level);

} // namespace dh
