/*
 * Hands out one set of islands kept for the life of the process. Each call still reads both texts
 * and compares them with those last parsed, so a repeat call saves the parse but not the reading.
 */
#include "game/scene/PackagedIslands.h"

#include "engine/storage/Resources.h"

#include <optional>
#include <string>

namespace dh {

namespace {

constexpr const char* ISLANDS_FILE = "islands.json";
constexpr const char* RESOURCES_FILE = "resources.json";

struct ParsedIslands {
    bool filled = false;
    std::optional<std::string> islandsText;
    std::optional<std::string> resourcesText;
    IslandTemplates islands;
};

} // namespace

const IslandTemplates& PackagedIslands() {
    static ParsedIslands parsed;
    std::optional<std::string> islands = LoadTextResource(ISLANDS_FILE);
    std::optional<std::string> resources = LoadTextResource(RESOURCES_FILE);
    // `filled` makes the first call parse even when both texts are missing, since two empty
    // optionals compare equal.
    if (!parsed.filled || islands != parsed.islandsText || resources != parsed.resourcesText) {
        parsed.islands = IslandTemplates::Load(ISLANDS_FILE, ResourceTemplates::Load(RESOURCES_FILE));
        parsed.islandsText = std::move(islands);
        parsed.resourcesText = std::move(resources);
        parsed.filled = true;
    }
    return parsed.islands;
}

} // namespace dh
