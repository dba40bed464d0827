/*
 * Converts an island record to JSON and back. Reading has two stages: the record's own fields go
 * through one reader, whose fault rejects the whole record, then each resource entry is parsed
 * alone, so a damaged one costs only itself. Entries left out clear allResourcesRead.
 */
#include "game/flow/LevelSave.h"

#include "engine/log/Log.h"
#include "engine/storage/Json.h"
#include "game/core/JsonFields.h"

#include <algorithm>

namespace dh {

Json LevelSave::ToJson() const {
    Json json = Json::object();
    json["levelNumber"] = levelNumber;
    json["levelPrefab"] = levelPrefab;
    Json resources = Json::array();
    for (const ResourceSave& resource : resourceSaves)
        resources.push_back(resource.ToJson());
    json["resourceSaves"] = std::move(resources);
    json["islandRotation"] = JsonFloat(islandRotation);
    if (levelpref)
        json["levelpref"] = *levelpref;
    return json;
}

std::optional<LevelSave> LevelSave::FromJson(const Json& json, std::string_view what) {
    LevelSave save;
    JsonFieldReader reader(json);
    reader.Int("levelNumber", save.levelNumber, 0).Int("levelPrefab", save.levelPrefab, 0);
    const Json* resources = reader.Array("resourceSaves");
    reader.Float("islandRotation", save.islandRotation);
    // -1 stands for an absent key: the reader accepts nothing below 0, so no stored value can be
    // mistaken for it.
    int model = -1;
    reader.Int("levelpref", model, 0);
    if (!reader.Ok()) {
        LogTagged("save", std::string(what) + ": " + reader.Fault() + "; record ignored");
        return std::nullopt;
    }
    if (model >= 0)
        save.levelpref = model;
    // The fault check has passed, so null can only mean an absent key: the record lists no
    // resources and still counts as fully read.
    if (!resources)
        return save;
    const size_t count = std::min(resources->size(), MAX_RESOURCE_SAVES);
    if (count < resources->size()) {
        LogTagged("save", std::string(what) + ": resourceSaves lists " + std::to_string(resources->size()) +
                              " resources, more than the " + std::to_string(MAX_RESOURCE_SAVES) +
                              " an island may hold; the rest are refused");
        save.allResourcesRead = false;
    }
    // Kept entries close up: if entry 1 of 0 to 2 is damaged, entry 2 lands at position 1.
    for (size_t i = 0; i < count; ++i) {
        std::string fault;
        std::optional<ResourceSave> resource = ResourceSave::FromJson((*resources)[i], fault);
        if (!resource) {
            LogTagged("save", std::string(what) + ": resourceSaves[" + std::to_string(i) + "]: " + fault +
                                  "; entry skipped");
            save.allResourcesRead = false;
            continue;
        }
        save.resourceSaves.push_back(std::move(*resource));
    }
    return save;
}

} // namespace dh
