#pragma once

#include "engine/scene/Template.h"

#include <string_view>
#include <vector>

namespace dh {

// The trees and rocks of assets/resources.json as Resurce templates: a model whose pieces
// break off blow by blow, a trigger volume on the resource's own node where the workers'
// tools are felt, a stock, and the template of the piece a worker carries away.
struct ResourceTemplates {
    std::vector<Template> resources; // in file order

    // The first template of that name; none when there is none.
    const Template* Find(std::string_view name) const;

    // Checked here once: a damaged entry, or one naming a carried piece the file does not
    // define, is logged and left out.
    static ResourceTemplates Parse(std::string_view text, std::string_view what);
    // Parse of the packaged text resource; empty (logged) when it is missing.
    static ResourceTemplates Load(std::string_view resourceName);
};

} // namespace dh
