/*
 * Turns the enemies list of a JSON text into unit templates. The text goes from LoadEnemyTemplates
 * through ParseEnemyTemplates to ReadEnemy, which checks one entry, and EnemyTemplate, which wraps
 * the result. Faults travel up as strings and are logged where the source name and index are
 * known, so a text that cannot be used gives an empty list.
 */
#include "game/scene/EnemyTemplates.h"

#include "engine/log/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"
#include "game/board/UnitParamsData.h"
#include "game/core/JsonFields.h"
#include "game/scene/UnitTemplates.h"

#include <memory>
#include <optional>
#include <string>

namespace dh {

namespace {

constexpr std::string_view TAG = "enemies";

struct EnemyDefinition {
    std::string name;
    std::string id;
    int damage = 1;
    std::shared_ptr<const UnitParamsData> params;
};

std::optional<EnemyDefinition> ReadEnemy(const Json& object, std::string& fault) {
    EnemyDefinition def;
    JsonFieldReader reader(object);
    reader.RequiredString("name", def.name).RequiredString("id", def.id).Int("damage", def.damage, 0);
    if (!reader.Ok()) {
        fault = reader.Fault();
        return std::nullopt;
    }
    // Missing parameters are read as an empty object, so the same parser decides what an entry
    // without them gets.
    std::optional<UnitParamsData> params =
        UnitParamsData::FromJson(object.contains("params") ? object["params"] : Json::object(), fault);
    if (!params) {
        fault = "params: " + fault;
        return std::nullopt;
    }
    // Shared ownership lets the template keep these parameters after the local definition is gone;
    // const stops the sharers from changing them.
    def.params = std::make_shared<const UnitParamsData>(std::move(*params));
    return def;
}

// Built as every unit is; the copy keeps its parameters alive.
Template EnemyTemplate(const EnemyDefinition& def) {
    return EnemyUnitTemplate(def.name, def.id, def.damage, def.params);
}

} // namespace

std::vector<Template> ParseEnemyTemplates(std::string_view text, std::string_view what) {
    std::vector<Template> made;
    std::optional<Json> json = ParseJson(text, what);
    if (!json)
        return made;
    JsonFieldReader reader(*json);
    const Json* list = reader.Array("enemies");
    // An absent list is no fault to the reader, hence the separate test and message.
    if (!reader.Ok() || !list) {
        LogTagged(TAG, std::string(what) + ": " + (reader.Ok() ? "no \"enemies\" list" : reader.Fault()));
        return made;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        std::string fault;
        std::optional<EnemyDefinition> def = ReadEnemy((*list)[i], fault);
        if (!def) {
            LogTagged(TAG, std::string(what) + ": enemies[" + std::to_string(i) + "]: " + fault + "; left out");
            // Skipping closes the gap: if entry 1 of 3 fails, entry 2 becomes index 1 of the
            // result.
            continue;
        }
        made.push_back(EnemyTemplate(*def));
    }
    return made;
}

std::vector<Template> LoadEnemyTemplates(std::string_view resourceName) {
    std::optional<std::string> text = LoadTextResource(resourceName);
    if (!text) {
        LogTagged(TAG, std::string(resourceName) + ": missing; no enemies");
        return {};
    }
    return ParseEnemyTemplates(*text, resourceName);
}

} // namespace dh
