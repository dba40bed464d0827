#pragma once

#include "engine/scene/Template.h"
#include "game/board/Upgrades.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// A unit template with the kind id and level its unit is built with, by which the
// catalogue finds it.
struct UnitTemplate {
    std::string id; // unit kind id
    int level = 0;  // unit level, >= 0
    Template tpl;
};

// The unit catalogue: one ladder of parameter sets per unit kind and one template per
// kind and level. Read-only once loaded. Look-ups compare ids as whole, case-sensitive
// strings and take the first match in list order; a miss is an authoring error, logged,
// and gives none so that the asking operation is abandoned.
class MergeData {
public:
    // The catalogue most recently enabled, or none; cleared when that catalogue goes away.
    static inline MergeData* instance = nullptr;

    std::vector<Upgrades> miners;            // one ladder per unit kind
    std::vector<UnitTemplate> minersPrefabs; // one template per kind and level

    MergeData() = default;
    ~MergeData();
    // `instance` refers to one object: catalogues are neither copied nor moved.
    MergeData(const MergeData&) = delete;
    MergeData& operator=(const MergeData&) = delete;

    // The scene enables its catalogue when it loads, before any first phase runs.
    void OnEnable() { instance = this; }

    // The highest level of the kind: the entry count of its first ladder minus 1.
    std::optional<int> GetMaxLevelMiners(std::string_view id) const;
    // Entry `level` of the kind's first ladder; valid while the catalogue lives.
    const UnitParamsData* GetUnitParamsData(std::string_view id, int level) const;
    // The first template with this kind id and level.
    const Template* GetMinerPrefab(std::string_view id, int level) const;

    // Reads the ladders from the JSON text of a catalogue asset (templates are added by
    // the scene). Checked here once: text that is not a catalogue gives an empty one;
    // a ladder with a missing id, no levels or a damaged level is dropped, since dropping
    // only the level would shift the levels above it. Every problem is logged.
    static std::unique_ptr<MergeData> Parse(std::string_view text, std::string_view what);
    // Parse of the packaged text resource `resourceName`; empty (logged) when it is missing.
    static std::unique_ptr<MergeData> Load(std::string_view resourceName);

private:
    const Upgrades* FindLadder(std::string_view id) const;
};

} // namespace dh
