/*
 * Converts one resource's name, position and amount to a JSON object and back under the same five
 * keys. Reading hands its fault text to the caller and logs nothing itself.
 */
#include "game/flow/ResourceSave.h"

#include "engine/storage/Json.h"
#include "game/core/JsonFields.h"

namespace dh {

Json ResourceSave::ToJson() const {
    Json json = Json::object();
    json["prefabName"] = prefabName;
    json["xPos"] = JsonFloat(xPos);
    json["yPos"] = JsonFloat(yPos);
    json["zPos"] = JsonFloat(zPos);
    json["countRes"] = countRes;
    return json;
}

std::optional<ResourceSave> ResourceSave::FromJson(const Json& object, std::string& fault) {
    ResourceSave save;
    JsonFieldReader reader(object);
    // The 0 after countRes is the lowest amount accepted: 0 passes, -1 is a fault.
    reader.RequiredString("prefabName", save.prefabName)
        .Float("xPos", save.xPos)
        .Float("yPos", save.yPos)
        .Float("zPos", save.zPos)
        .Int("countRes", save.countRes, 0);
    if (!reader.Ok()) {
        fault = reader.Fault();
        return std::nullopt;
    }
    return save;
}

} // namespace dh
