#pragma once

#include "engine/math/Color.h"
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

// What an enemy wears on its head and fights with; the plain enemy's come first.
enum class EnemyHat { Horns, Bandana, Brim, Tricorn, Crown };
enum class EnemyWeapon { Club, Cutlass };

// How one enemy kind stands out from the others, so that a player sees a stronger one
// coming; what the asset leaves out is the plain enemy's.
struct EnemyLook {
    std::optional<Color> shirt; // "#rrggbb" in the asset
    std::optional<Color> trousers;
    std::optional<Color> skin;
    std::optional<Color> band;              // headband, hat trim, crown and belt
    EnemyHat hat = EnemyHat::Horns;         // the crown sits on the horns
    EnemyWeapon weapon = EnemyWeapon::Club; // a rifle instead when it fights at range
    float scale = 1.0f;                     // of the whole figure, 0.5 to 2
};

// One enemy template: side 3, with parameters of its own.
struct EnemyDefinition {
    std::string name;              // template name
    std::string id;                // the enemy's kind id; its name when not given
    int damage = 1;                // health each blow takes, >= 0
    bool rangeWarior = false;      // fights at range with a rifle
    float chopSeconds = 1.0f;      // one blow of the attack animation, seconds, > 0
    float bulletSpeed = 10.0f;     // the rifle's bullet, world units per second, > 0
    UnitParamsData unitParamsData; // speed and health; the rest plays no part
    int fromLevel = 0;             // the first level whose island it guards, >= 0
    EnemyLook look;
};

// The data asset of how units look and fight (assets/units.json): the player's unit kinds
// and the enemies. Read-only once loaded.
struct UnitKinds {
    std::vector<UnitKindDefinition> kinds;
    std::vector<EnemyDefinition> enemies;

    // The first kind with this id, or none.
    const UnitKindDefinition* Find(std::string_view id) const;

    // Checked here once: a damaged kind or enemy is left out with a log line; text that
    // is not such an asset gives an empty one. A damaged look only draws its enemy plain,
    // with a log line.
    static UnitKinds Parse(std::string_view text, std::string_view what);
    // Parse of the packaged text resource; empty (logged) when it is missing.
    static UnitKinds Load(std::string_view resourceName);
};

} // namespace dh
