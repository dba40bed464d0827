#pragma once

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Template.h"

#include <string_view>
#include <vector>

namespace dh {

// One boat of the authored boat list (assets/boats.json).
struct BoatDefinition {
    int level = 0;               // the boat's level, equal to its place in the list
    int price = 0;               // money to buy it, >= 0
    int priceUpgrade = 0;        // money per extra cell, >= 0
    int minCountGriditems = 0;   // cells open without upgrades, 0 to the cell count
    Vec2 deckSize;               // deck length along x and width along z, world units, > 0
    Vec3 boxForResurces;         // the resource box, relative to the boat
    std::vector<Vec3> gridItems; // the cells relative to the boat, in board order; not empty
};

// A boat template with the level and price its boat is built with, by which the board
// finds and prices it without building it.
struct BoatTemplate {
    int level = 0; // >= 0
    int price = 0; // >= 0
    Template tpl;
};

// Reads the boat list from the JSON text of a boat asset. Checked here once: the boats
// are kept up to the first damaged one or the first whose level is not its place in the
// list, since a gap would leave the levels above it unreachable. Every problem is logged.
std::vector<BoatDefinition> ParseBoats(std::string_view text, std::string_view what);
// ParseBoats of the packaged text resource; empty (logged) when it is missing.
std::vector<BoatDefinition> LoadBoats(std::string_view resourceName);

// A template whose root carries the Boat, with a "Model" node, the resource box and one
// node per cell holding a GridItem and a thin box collider on GRID_LAYER, and the unload
// volume (TriggerHandler) along the deck's edge toward the island.
BoatTemplate MakeBoatTemplate(const BoatDefinition& boat);

} // namespace dh
