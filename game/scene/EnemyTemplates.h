#pragma once

#include "engine/scene/Template.h"

#include <string_view>
#include <vector>

namespace dh {

// The enemy kinds of assets/enemies.json as Unit templates on the enemy side, each with
// its own parameters and damage, for the level manager's list.
//
// Checked here once: a damaged entry is logged and left out.
std::vector<Template> ParseEnemyTemplates(std::string_view text, std::string_view what);
// ParseEnemyTemplates of the packaged text resource; empty (logged) when it is missing.
std::vector<Template> LoadEnemyTemplates(std::string_view resourceName);

} // namespace dh
