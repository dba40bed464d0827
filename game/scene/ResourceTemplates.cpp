/*
 * Turns the resource JSON into templates that build their nodes later, when a template is run.
 * Load fetches the text and hands it to Parse, which reads the carried pieces first, because each
 * resource is resolved against them by name. ReadResource checks one entry into a plain
 * definition, and ResourceTemplate wraps that definition and its carried piece in a closure. A bad
 * entry costs that entry alone, while text that does not parse or has no resource list gives an
 * empty result.
 */
#include "game/scene/ResourceTemplates.h"

#include "engine/log/Log.h"
#include "engine/math/Scalar.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/SceneNode.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"
#include "game/core/JsonFields.h"
#include "game/island/Resurce.h"
#include "game/scene/AuthoredShapes.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace dh {

namespace {

constexpr std::string_view TAG = "resources";
// The pieces wind round the model at the golden angle, so that however many break off,
// what is left stays spread all round it.
constexpr float PIECE_TURN = 137.5f; // degrees

struct PieceLayout {
    int count = 0;       // >= 0
    float radius = 0.5f; // from the model's axis, world units, >= 0
    float bottom = 1.0f; // height of the first piece, world units
    float top = 2.0f;    // height of the last piece, world units
};

struct ResourceDefinition {
    std::string name;
    std::string id;
    int countResuceTotal = 1;
    std::string carriedPiece;
    float triggerRadius = 1.0f;
    float triggerHeight = 2.0f;
    PieceLayout pieces;
};

// On failure the reason goes into `fault` and nothing is returned; on success `fault` is left as
// it came, and Parse relies on that when it tests it for text. The trigger and pieces groups may
// be absent, and then the struct defaults stand: trigger radius 1, height 2 and no pieces.
std::optional<ResourceDefinition> ReadResource(const Json& object, std::string& fault) {
    ResourceDefinition def;
    JsonFieldReader reader(object);
    reader.RequiredString("name", def.name)
        .RequiredString("id", def.id)
        .Int("countResuceTotal", def.countResuceTotal, 1)
        .RequiredString("carriedPiece", def.carriedPiece);
    if (!reader.Ok()) {
        fault = reader.Fault();
        return std::nullopt;
    }
    if (object.contains("trigger")) {
        JsonFieldReader trigger(object["trigger"]);
        trigger.Float("radius", def.triggerRadius, 0.0f).Float("height", def.triggerHeight, 0.0f);
        if (!trigger.Ok()) {
            fault = "trigger: " + trigger.Fault();
            return std::nullopt;
        }
    }
    if (object.contains("pieces")) {
        JsonFieldReader pieces(object["pieces"]);
        pieces.Int("count", def.pieces.count, 0)
            .Float("radius", def.pieces.radius, 0.0f)
            .Float("bottom", def.pieces.bottom)
            .Float("top", def.pieces.top);
        if (!pieces.Ok()) {
            fault = "pieces: " + pieces.Fault();
            return std::nullopt;
        }
    }
    return def;
}

Template CarriedPieceTemplate(const std::string& name) {
    return {name, [](SceneNode& root) { root.CreateChild("Model"); }};
}

// The definition and the carried template are captured by copy, so the template stays usable after
// Parse's map and locals are gone.
Template ResourceTemplate(const ResourceDefinition& def, const Template& carried) {
    return {def.name, [def, carried](SceneNode& root) {
                SceneNode& model = root.CreateChild("Model");
                Resurce& resurce = root.AddComponent<Resurce>();
                resurce.SetID(def.id);
                resurce.countResuceTotal = def.countResuceTotal;
                resurce.modelResurce = model;
                resurce.resBackpackPrefab = carried;
                const int count = def.pieces.count;
                for (int i = 0; i < count; ++i) {
                    // Piece 0 stands at 0 degrees, piece 1 at 137.5, piece 2 at 275 and piece 3 at
                    // 412.5, which is 52.5 past a full turn.
                    const float angle = PIECE_TURN * static_cast<float>(i) * DEG2RAD;
                    // Runs from 0 to 1 over the pieces: five of them get 0, 0.25, 0.5, 0.75 and 1,
                    // and so climb evenly from `bottom` to `top`. A lone piece would divide by
                    // zero, so it takes 0 and sits at `bottom`.
                    const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
                    SceneNode& piece = model.CreateChild("Piece" + std::to_string(i));
                    piece.SetLocalPosition({def.pieces.radius * std::sin(angle),
                                            def.pieces.bottom + (def.pieces.top - def.pieces.bottom) * t,
                                            def.pieces.radius * std::cos(angle)});
                    resurce.partsOfRes.push_back(piece);
                }
                CapsuleCollider& volume = root.AddComponent<CapsuleCollider>();
                volume.isTrigger = true;
                volume.isStatic = true;
                volume.radius = def.triggerRadius;
                volume.height = def.triggerHeight;
                // Raised by half its height so that the volume stands on the node's origin: a
                // height of 2 puts the centre at y = 1.
                volume.center = {0.0f, def.triggerHeight * 0.5f, 0.0f};
            }};
}

} // namespace

const Template* ResourceTemplates::Find(std::string_view name) const {
    // The pointer returned reaches into `resources`, so it holds only until that vector is changed
    // or destroyed.
    for (const Template& tpl : resources)
        if (tpl.name == name)
            return &tpl;
    return nullptr;
}

ResourceTemplates ResourceTemplates::Parse(std::string_view text, std::string_view what) {
    ResourceTemplates made;
    std::optional<Json> json = ParseJson(text, what);
    if (!json)
        return made;
    JsonFieldReader reader(*json);
    const Json* carriedList = reader.Array("carriedPieces");
    const Json* list = reader.Array("resources");
    // Only the resource list is required here. Without carried pieces the next loop is skipped,
    // and each resource then fails on its undefined piece.
    if (!reader.Ok() || !list) {
        LogTagged(TAG, std::string(what) + ": " + (reader.Ok() ? "no \"resources\" list" : reader.Fault()));
        return made;
    }
    std::map<std::string, Template> carried;
    for (size_t i = 0; carriedList && i < carriedList->size(); ++i) {
        std::string name;
        JsonFieldReader piece((*carriedList)[i]);
        piece.RequiredString("name", name);
        if (!piece.Ok())
            LogTagged(TAG, std::string(what) + ": carriedPieces[" + std::to_string(i) +
                               "]: " + piece.Fault() + "; left out");
        else
            carried.emplace(name, CarriedPieceTemplate(name));
    }
    for (size_t i = 0; i < list->size(); ++i) {
        std::string fault;
        std::optional<ResourceDefinition> def = ReadResource((*list)[i], fault);
        // Without a definition there is no name to look up, so end() stands in. The next test asks
        // for a definition too, which keeps the reason ReadResource gave from being overwritten.
        auto piece = def ? carried.find(def->carriedPiece) : carried.end();
        if (def && piece == carried.end())
            fault = "carried piece \"" + def->carriedPiece + "\" is not defined";
        if (!fault.empty()) {
            LogTagged(TAG,
                      std::string(what) + ": resources[" + std::to_string(i) + "]: " + fault + "; left out");
            continue;
        }
        made.resources.push_back(ResourceTemplate(*def, piece->second));
    }
    return made;
}

ResourceTemplates ResourceTemplates::Load(std::string_view resourceName) {
    std::optional<std::string> text = LoadTextResource(resourceName);
    if (!text) {
        LogTagged(TAG, std::string(resourceName) + ": missing; no trees or rocks");
        return {};
    }
    return Parse(*text, resourceName);
}

} // namespace dh
