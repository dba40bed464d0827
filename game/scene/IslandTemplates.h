#pragma once

#include "engine/scene/Template.h"
#include "game/scene/ResourceTemplates.h"

#include <string_view>
#include <vector>

namespace dh {

// The islands of assets/islands.json as the level manager's templates. Every island
// walks on three kinds of surface baked into one navigation mesh: the island's ground,
// the pier and the deck floor where the boat lies moored at the origin.
struct IslandTemplates {
    // Level templates in playing order: each a baked island model with its resources and
    // enemy spawn points in place.
    std::vector<Template> handMade;
    // LevelRandom templates: island models, tree and rock templates, counts and radii,
    // the pier and the deck floor.
    std::vector<Template> random;

    // Checked here once, every problem logged. Hand-made islands are kept up to the first
    // damaged one (a gap would renumber the levels after it); a resource naming no template
    // is left out of its island. A random template is left out when it is damaged, has no
    // usable island model, or counts trees or rocks it has no template for.
    static IslandTemplates Parse(std::string_view text, std::string_view what,
                                 const ResourceTemplates& resources);
    // Parse of the packaged text resource; empty (logged) when it is missing.
    static IslandTemplates Load(std::string_view resourceName, const ResourceTemplates& resources);
};

} // namespace dh
