#pragma once

#include "engine/storage/JsonFwd.h"
#include "game/flow/ResourceSave.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace dh {

// Resources a record may list; authored islands hold far fewer, so a record
// with more was not written by the game, and restoring it would only stall the run.
constexpr size_t MAX_RESOURCE_SAVES = 256;

// The island: the record of the files "level" (hand-made islands) and "randomLevel".
struct LevelSave {
    int levelNumber = 0;                     // the "Level" preference when written, >= 0
    int levelPrefab = 0;                     // index of the island template, >= 0
    std::vector<ResourceSave> resourceSaves; // the island's resources in its list order
    float islandRotation = 0.0f;             // island rotation about the vertical axis, degrees
    // A random island's model, index in its template's model list; written after the keys
    // above, and only by random islands, so the "level" record keeps its own shape.
    std::optional<int> levelpref;
    // Read only, never written: false when damaged resource entries, or those beyond
    // MAX_RESOURCE_SAVES, were left out, so a rebuild from this record would lack them.
    bool allResourcesRead = true;

    bool operator==(const LevelSave&) const = default;

    Json ToJson() const;
    // None (logged) when the record itself is damaged: a wrong type, a negative level
    // number or template index, a rotation that is not a finite float. A damaged
    // resource entry is skipped (logged) and the rest is kept; entries beyond
    // MAX_RESOURCE_SAVES are refused (logged once).
    static std::optional<LevelSave> FromJson(const Json& json, std::string_view what);
};

} // namespace dh
