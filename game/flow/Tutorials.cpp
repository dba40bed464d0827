/*
 * Converts the tutorial record to JSON and back. Reading is all or nothing: a fault in either
 * field is logged with the record's name and yields no record.
 */
#include "game/flow/Tutorials.h"

#include "engine/log/Log.h"
#include "engine/storage/Json.h"
#include "game/core/JsonFields.h"

namespace dh {

Json Tutorials::ToJson() const {
    Json json = Json::object();
    json["currentStep"] = currentStep;
    // Created before the loop so that an empty list is still written, as [].
    json["steps"] = Json::array();
    for (const std::string& step : steps)
        json["steps"].push_back(step);
    return json;
}

std::optional<Tutorials> Tutorials::FromJson(const Json& json, std::string_view what) {
    Tutorials tutorials;
    JsonFieldReader reader(json);
    reader.String("currentStep", tutorials.currentStep).StringList("steps", tutorials.steps);
    if (!reader.Ok()) {
        LogTagged("save", std::string(what) + ": " + reader.Fault() + "; record ignored");
        return std::nullopt;
    }
    return tutorials;
}

} // namespace dh
