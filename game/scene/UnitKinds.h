#pragma once

#include "game/board/UnitParamsData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// How the unit templates of one catalogue kind are built and fight.
struct UnitKindDefinition {
    std::string id;            // the catalogue's kind id
    std::string name;          // template name stem, "<name>_<level>"
    int side = 1;              // below 2 a worker, 2 a soldier
    bool tool = false;         // holds a tool that touches the resource while harvesting
    std::vector<int> damage;   // health each blow takes, by level; the last value past the list; each >= 0
    bool rangeWarior = false;  // fights at range with a rifle
    float chopSeconds = 1.0f;  // one blow of the harvesting or attack animation, seconds, > 0
    float bulletSpeed = 10.0f; // the rifle's bullet, world units per second, > 0

    // The damage of a unit of `level`; 0 without a list.
    int DamageAt(int level) const;
};

// The data asset of how the player's units look and fight (assets/units.json).
struct UnitKinds {
    std::vector<UnitKindDefinition> kinds;

    // The first kind with this id, or none.
    const UnitKindDefinition* Find(std::string_view id) const;

    // Checked here once: a damaged kind is left out with a log line; text that
    // is not such an asset gives an empty one.
    static UnitKinds Parse(std::string_view text, std::string_view what);
    // Parse of the packaged text resource; empty (logged) when it is missing.
    static UnitKinds Load(std::string_view resourceName);
};

} // namespace dh
