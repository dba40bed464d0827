/*
 * Reads island definitions from one JSON text and turns them into templates that build level nodes
 * on demand. Parse first settles the shore that the islands share, then reads the hand-made
 * islands, the island models and the random islands, which refer to the models by name. Each Read
 * function checks its input and fills a plain definition; the Template functions capture that
 * definition by value, so building needs neither the JSON nor the lists it came from. Walkable
 * surfaces are attached along the way for the navigation builder on each island model.
 */
#include "game/scene/IslandTemplates.h"

#include "engine/log/Log.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/SceneNode.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"
#include "game/core/JsonFields.h"
#include "game/island/Level.h"
#include "game/island/LevelIsland.h"
#include "game/island/LevelRandom.h"
#include "game/scene/AuthoredShapes.h"

#include <optional>
#include <string>

namespace dh {

namespace {

constexpr std::string_view TAG = "islands";

// What every island shares: the pier from the deck to the shore and the deck floor.
struct Shore {
    float pierWidth = 2.4f; // world units, > 0
    float pierFrom = -1.0f; // the pier's walkable length along its local z, world units
    float pierTo = 7.5f;
    float deckSizeX = 10.2f; // the deck floor, centred on the moored boat, world units, > 0
    float deckSizeZ = 7.0f;
    Vec3 handMadePier{0.0f, 0.0f, 4.0f}; // where a hand-made island's pier starts, world space
    Vec3 islandPoint{0.0f, 0.0f, 20.0f}; // a random island's anchor, world space
};

// The template is a copy, so it does not depend on the ResourceTemplates it was found in. The
// position is relative to the level's root.
struct PlacedResource {
    Template tpl;
    Vec3 position;
};

struct HandMadeDefinition {
    std::string name;
    NavArea ground;
    std::vector<PlacedResource> resources;
    std::vector<Vec3> spawnPoints;
};

// Names from the file are already resolved to templates here. ReadRandom requires an island model,
// a pier position and radii above 0, and a tree or rock template wherever the matching count is
// above 0.
struct RandomDefinition {
    std::string name;
    std::vector<Template> islands;
    std::vector<Template> trees;
    std::vector<Template> rocks;
    int countTrees = 4;
    int countRocks = 4;
    float radiusForResources = 2.0f;
    float radiusForEnemy = 3.0f;
    std::vector<Vec3> pircePosByBoatLevel;
};

void AddGround(SceneNode& parent, const NavArea& ground) {
    parent.CreateChild("Ground").AddComponent<NavSurface>().AddPolygon(ground.outline, ground.holes);
}

SceneNode& AddPier(SceneNode& parent, const Shore& shore) {
    SceneNode& pier = parent.CreateChild("Pier");
    // The rectangle is placed by its centre, so the middle of the range is passed. With the
    // defaults the length is 7.5 - (-1) = 8.5 and the centre 3.25, which covers local z from -1 to
    // 7.5.
    pier.AddComponent<NavSurface>().AddRectangle(shore.pierWidth, shore.pierTo - shore.pierFrom,
                                                 {0.0f, 0.0f, (shore.pierFrom + shore.pierTo) * 0.5f});
    return pier;
}

SceneNode& AddDeckFloor(SceneNode& parent, const Shore& shore) {
    SceneNode& floor = parent.CreateChild("DeckFloor");
    // Centred on its own node: the default 10.2 by 7 reaches 5.1 to either side in x and 3.5 in z.
    floor.AddComponent<NavSurface>().AddRectangle(shore.deckSizeX, shore.deckSizeZ);
    return floor;
}

// An island model: its ground and the builder that bakes whatever walkable surface ends
// up under it.
LevelIsland& AddIslandModel(SceneNode& root, const NavArea& ground) {
    NavMeshBuilder& builder = root.AddComponent<NavMeshBuilder>();
    LevelIsland& island = root.AddComponent<LevelIsland>();
    island.navMeshSurface = builder;
    AddGround(root, ground);
    return island;
}

Template HandMadeTemplate(const HandMadeDefinition& def, const Shore& shore) {
    // Captured by value because the template outlives the definition that Parse reads. The
    // captures are const, so every build starts from the same data and copies what it hands to the
    // level.
    return {def.name, [def, shore](SceneNode& root) {
                Level& level = root.AddComponent<Level>();
                SceneNode& model = root.CreateChild("Island");
                AddIslandModel(model, def.ground);
                // Pier and deck floor go under the model, where its builder can bake them with the
                // ground. With the defaults the pier covers z from 4 - 1 = 3 to 4 + 7.5 = 11.5 and
                // the deck ends at 3.5, so they overlap by 0.5 and leave no gap to cross.
                AddPier(model, shore).SetLocalPosition(shore.handMadePier);
                AddDeckFloor(model, shore);
                std::vector<Ref<Resurce>> resurses;
                for (const PlacedResource& placed : def.resources) {
                    // Placed as the island's author places a template: named after it.
                    SceneNode& node = root.CreateChild(placed.tpl.name);
                    placed.tpl.build(node);
                    // Set after the build, so that a position the template gives its own root does
                    // not win.
                    node.SetLocalPosition(placed.position);
                    resurses.emplace_back(node.GetComponent<Resurce>());
                }
                // Handed over once, after the loop, in the order of the file without the entries
                // that were left out.
                level.SetResurses(std::move(resurses));
                level.spawnPoints = def.spawnPoints;
            }};
}

Template IslandModelTemplate(const std::string& name, const NavArea& ground) {
    return {name, [ground](SceneNode& root) { AddIslandModel(root, ground); }};
}

Template RandomTemplate(const RandomDefinition& def, const Shore& shore) {
    return {def.name, [def, shore](SceneNode& root) {
                SceneNode& point = root.CreateChild("islandPoint");
                point.SetLocalPosition(shore.islandPoint);
                // No island model exists yet at this point, so pier and floor hang from the
                // template's root. LevelRandom receives references to them and to the anchor,
                // along with the models to choose from.
                SceneNode& pier = AddPier(root, shore);
                SceneNode& floor = AddDeckFloor(root, shore);
                LevelRandom& island = root.AddComponent<LevelRandom>();
                island.trees = def.trees;
                island.rocks = def.rocks;
                island.countTrees = def.countTrees;
                island.countRocks = def.countRocks;
                island.radiusForResources = def.radiusForResources;
                island.islandPoint = point;
                island.islands = def.islands;
                island.pirce = pier;
                island.mergeFlor = floor;
                island.pircePosByBoatLevel = def.pircePosByBoatLevel;
                island.radiusForEnemy = def.radiusForEnemy;
            }};
}

// A section that is absent keeps the defaults of Shore, but one that is present and wrong refuses
// the whole shore, and with it all islands of the text.
std::optional<Shore> ReadShore(const Json& json, std::string& fault) {
    Shore shore;
    if (json.contains("pier")) {
        JsonFieldReader pier(json["pier"]);
        pier.Float("width", shore.pierWidth, 0.0f).Float("from", shore.pierFrom).Float("to", shore.pierTo);
        // The comparisons are negated so that a NaN fails them too. Equal ends are refused as
        // well: a pier from 2 to 2 would have no length to walk on.
        if (!pier.Ok() || !(shore.pierTo > shore.pierFrom) || !(shore.pierWidth > 0.0f)) {
            fault = "pier: " + (pier.Ok() ? std::string("not a positive width and a length") : pier.Fault());
            return std::nullopt;
        }
    }
    if (json.contains("deckFloor")) {
        const Json& deck = json["deckFloor"];
        // The size is read as a plan point, so its two numbers land in x and z: [10.2, 7] makes a
        // deck 10.2 wide and 7 deep.
        std::optional<Vec3> size =
            deck.is_object() && deck.contains("size") ? ReadPlanPoint(deck["size"]) : std::nullopt;
        if (!size || !(size->x > 0.0f) || !(size->z > 0.0f)) {
            fault = "deckFloor: \"size\" is not two positive numbers";
            return std::nullopt;
        }
        shore.deckSizeX = size->x;
        shore.deckSizeZ = size->z;
    }
    // Pairs each key with the field it fills, so one check serves both. These are full
    // three-number points, unlike the plan points used for the deck and the resources.
    for (auto [key, out] :
         {std::pair{"handMadePier", &shore.handMadePier}, {"islandPoint", &shore.islandPoint}}) {
        if (!json.contains(key))
            continue;
        std::optional<Vec3> point = ReadPoint3(json[key]);
        if (!point) {
            fault = std::string("\"") + key + "\" is not a point";
            return std::nullopt;
        }
        *out = *point;
    }
    return shore;
}

// Separates two grades of damage: a bad name, ground or spawn list refuses the island through
// fault, whereas a bad resource is logged under where and costs only itself.
std::optional<HandMadeDefinition> ReadHandMade(const Json& object, const ResourceTemplates& resources,
                                               const std::string& where, std::string& fault) {
    HandMadeDefinition def;
    JsonFieldReader reader(object);
    reader.RequiredString("name", def.name);
    const Json* placed = reader.Array("resources");
    if (!reader.Ok()) {
        fault = reader.Fault();
        return std::nullopt;
    }
    // A missing ground is passed on as null, which leaves the verdict and the wording to
    // ReadGround.
    std::optional<NavArea> ground = ReadGround(object.contains("ground") ? object["ground"] : Json(), fault);
    if (!ground)
        return std::nullopt;
    def.ground = std::move(*ground);
    // Spawn points may be absent, which gives an empty list; a list that is present must be
    // readable as a whole.
    std::optional<std::vector<Vec3>> spawnPoints =
        object.contains("spawnPoints") ? ReadPlanPoints(object["spawnPoints"]) : std::vector<Vec3>{};
    if (!spawnPoints) {
        fault = "\"spawnPoints\" is not a list of [x, z] points";
        return std::nullopt;
    }
    def.spawnPoints = std::move(*spawnPoints);
    // A null list, from an entry without resources, counts as empty.
    for (size_t i = 0; placed && i < placed->size(); ++i) {
        const Json& entry = (*placed)[i];
        std::string name;
        JsonFieldReader field(entry);
        field.RequiredString("template", name);
        // The lookup waits for a readable name, so the log below can name the first cause: the
        // field, then the template, then the position.
        const Template* tpl = field.Ok() ? resources.Find(name) : nullptr;
        std::optional<Vec3> at =
            field.Ok() && entry.contains("position") ? ReadPlanPoint(entry["position"]) : std::nullopt;
        if (!tpl || !at) {
            LogTagged(TAG, where + ": resources[" + std::to_string(i) + "]: " +
                               (!field.Ok() ? field.Fault()
                                : !tpl      ? "no resource template \"" + name + "\""
                                            : std::string("\"position\" is not an [x, z] point")) +
                               "; left out");
            continue;
        }
        def.resources.push_back({*tpl, *at});
    }
    return def;
}

// Templates named in `names`, looked up in `find`; a name without one is logged and skipped.
template <class Find> std::vector<Template> Named(const std::vector<std::string>& names, Find find,
                                                  const std::string& where, std::string_view what) {
    // Follows the order of the names, and a name listed twice gives two entries. The result can be
    // shorter than the list or empty, which the caller has to check.
    std::vector<Template> found;
    for (const std::string& name : names) {
        if (const Template* tpl = find(name))
            found.push_back(*tpl);
        else
            LogTagged(TAG, where + ": no " + std::string(what) + " \"" + name + "\"; left out");
    }
    return found;
}

std::optional<RandomDefinition> ReadRandom(const Json& object, const ResourceTemplates& resources,
                                           const std::vector<Template>& models, const std::string& where,
                                           std::string& fault) {
    RandomDefinition def;
    std::vector<std::string> islandNames, treeNames, rockNames;
    JsonFieldReader reader(object);
    reader.RequiredString("name", def.name)
        .StringList("islands", islandNames)
        .StringList("trees", treeNames)
        .StringList("rocks", rockNames)
        .Int("countTrees", def.countTrees, 0)
        .Int("countRocks", def.countRocks, 0)
        .Float("radiusForResources", def.radiusForResources, 0.0f)
        .Float("radiusForEnemy", def.radiusForEnemy, 0.0f);
    if (!reader.Ok()) {
        fault = reader.Fault();
        return std::nullopt;
    }
    // The reader is given 0 as its bound, so zero itself is ruled out here.
    if (!(def.radiusForResources > 0.0f) || !(def.radiusForEnemy > 0.0f)) {
        fault = "a sampling radius is not above 0";
        return std::nullopt;
    }
    // An absent value and one that is not an array both become an empty list, which the check
    // after the loop refuses.
    const Json pier = object.contains("pircePosByBoatLevel") ? object["pircePosByBoatLevel"] : Json::array();
    for (const Json& place : pier.is_array() ? pier : Json::array()) {
        std::optional<Vec3> at = ReadPoint3(place);
        if (!at) {
            // One bad place refuses the entry. Skipping it would move the later places down an
            // index: without place 1, place 2 would be taken for it.
            fault = "\"pircePosByBoatLevel\" holds something that is not a point";
            return std::nullopt;
        }
        def.pircePosByBoatLevel.push_back(*at);
    }
    if (def.pircePosByBoatLevel.empty()) {
        fault = "no pier position";
        return std::nullopt;
    }
    // The first model of that name wins. The pointer refers into models, and Named copies the
    // template at once, so it is not kept.
    auto model = [&models](const std::string& name) -> const Template* {
        for (const Template& tpl : models)
            if (tpl.name == name)
                return &tpl;
        return nullptr;
    };
    auto resource = [&resources](const std::string& name) { return resources.Find(name); };
    def.islands = Named(islandNames, model, where, "island model");
    def.trees = Named(treeNames, resource, where, "tree template");
    def.rocks = Named(rockNames, resource, where, "rock template");
    // Judged on what the lookups found, not on what was listed. A count of 0 needs no templates,
    // but 4 trees with none of their names known is a fault. The tests are chained, so the first
    // cause is the one reported.
    if (def.islands.empty())
        fault = "no usable island model";
    else if (def.countTrees > 0 && def.trees.empty())
        fault = "trees to place but no tree template";
    else if (def.countRocks > 0 && def.rocks.empty())
        fault = "rocks to place but no rock template";
    if (!fault.empty())
        return std::nullopt;
    return def;
}

// A faulty model is dropped by itself, since models are found by name and not by index. A random
// island that lists it then gets a second log line from Named.
std::vector<Template> ReadIslandModels(const Json* list, const std::string& what) {
    std::vector<Template> models;
    for (size_t i = 0; list && i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        std::string name, fault;
        JsonFieldReader reader(entry);
        reader.RequiredString("name", name);
        std::optional<NavArea> ground;
        if (reader.Ok())
            ground = ReadGround(entry.contains("ground") ? entry["ground"] : Json(), fault);
        else
            fault = reader.Fault();
        if (!ground) {
            LogTagged(TAG, what + ": islandModels[" + std::to_string(i) + "]: " + fault + "; left out");
            continue;
        }
        models.push_back(IslandModelTemplate(name, *ground));
    }
    return models;
}

} // namespace

IslandTemplates IslandTemplates::Parse(std::string_view text, std::string_view whatView,
                                       const ResourceTemplates& resources) {
    IslandTemplates made;
    const std::string what(whatView);
    std::optional<Json> json = ParseJson(text, whatView);
    if (!json)
        return made;
    JsonFieldReader reader(*json);
    const Json* handMade = reader.Array("handMade");
    const Json* random = reader.Array("random");
    const Json* models = reader.Array("islandModels");
    std::string fault;
    // The shore is read only if the three lists have the right type, so the log takes its text
    // from the reader or from ReadShore, whichever failed first.
    std::optional<Shore> shore = reader.Ok() ? ReadShore(*json, fault) : std::nullopt;
    if (!shore) {
        LogTagged(TAG, what + ": " + (reader.Ok() ? fault : reader.Fault()) + "; no islands");
        return made;
    }
    for (size_t i = 0; handMade && i < handMade->size(); ++i) {
        const std::string where = what + ": handMade[" + std::to_string(i) + "]";
        std::optional<HandMadeDefinition> def = ReadHandMade((*handMade)[i], resources, where, fault);
        if (!def) {
            LogTagged(TAG, where + ": " + fault + "; it and the " + std::to_string(handMade->size() - i - 1) +
                               " after it are left out");
            // Stopping keeps index i of the result equal to entry i of the file. If entry 2 of 5
            // fails, 0 and 1 stay, and the log counts 5 - 2 - 1 = 2 after it.
            break;
        }
        made.handMade.push_back(HandMadeTemplate(*def, *shore));
    }
    // Must come before the random islands, whose model names are looked up in this list.
    const std::vector<Template> islandModels = ReadIslandModels(models, what);
    for (size_t i = 0; random && i < random->size(); ++i) {
        const std::string where = what + ": random[" + std::to_string(i) + "]";
        std::optional<RandomDefinition> def = ReadRandom((*random)[i], resources, islandModels, where, fault);
        if (!def) {
            LogTagged(TAG, where + ": " + fault + "; left out");
            continue;
        }
        made.random.push_back(RandomTemplate(*def, *shore));
    }
    return made;
}

IslandTemplates IslandTemplates::Load(std::string_view resourceName, const ResourceTemplates& resources) {
    std::optional<std::string> text = LoadTextResource(resourceName);
    // A missing resource ends like an unreadable one: a log line and two empty lists, with no
    // error for the caller to catch.
    if (!text) {
        LogTagged(TAG, std::string(resourceName) + ": missing; no islands");
        return {};
    }
    return Parse(*text, resourceName, resources);
}

} // namespace dh
