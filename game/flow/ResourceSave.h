#pragma once

#include "engine/storage/JsonFwd.h"

#include <optional>
#include <string>

namespace dh {

// One resource on the island, as saved in a LevelSave.
struct ResourceSave {
    std::string prefabName; // the resource's template name (its object name without "(Clone)"), not empty
    float xPos = 0.0f;      // world position, world units
    float yPos = 0.0f;
    float zPos = 0.0f;
    int countRes = 0; // remaining amount, >= 0

    bool operator==(const ResourceSave&) const = default;

    Json ToJson() const;
    // None, with the reason in `fault`, for a wrong type, a position that is not a finite
    // float, a negative amount or no template name.
    static std::optional<ResourceSave> FromJson(const Json& object, std::string& fault);
};

} // namespace dh
