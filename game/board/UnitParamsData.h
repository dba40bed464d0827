#pragma once

#include "engine/storage/JsonFwd.h"

#include <optional>
#include <string>
#include <vector>

namespace dh {

// The parameters of one unit kind at one level: a data asset of the catalogue.
struct UnitParamsData {
    float velocityRun = 0.0f;                // navigation speed on a run, world units per second, >= 0
    float timeMining = 0.0f;                 // authored mining time, seconds, >= 0; nothing reads it
    int sizeBackpack = 0;                    // backpack capacity, resource pieces, >= 0
    int countExtraction = 1;                 // pieces asked of a resource per blow, >= 1
    std::vector<std::string> targetResurses; // resource kind ids this unit may harvest
    int price = 0;                           // money value: level 0 is the buying price, >= 0
    int maxHealth = 10;                      // health the unit starts with, >= 1

    bool operator==(const UnitParamsData&) const = default;

    // Reads one parameter set; an absent key keeps the default above. None, with the
    // reason in `fault`, for a wrong type or a value out of its range.
    static std::optional<UnitParamsData> FromJson(const Json& object, std::string& fault);
};

} // namespace dh
