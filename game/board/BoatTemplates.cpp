/*
 * Turns the boats' JSON text into checked definitions, and a definition into a template that
 * builds the boat's nodes. LoadBoats fetches the text and passes it to ParseBoats, unless it is
 * the text parsed last. ParseBoats checks each entry with ReadBoat and stops at the first bad one,
 * so a boat's index in the result is its level. MakeBoatTemplate makes no checks of its own and
 * relies on those made while reading.
 */
#include "game/board/BoatTemplates.h"

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneNode.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"
#include "game/board/BoardLayers.h"
#include "game/board/Boat.h"
#include "game/board/GridItem.h"
#include "game/core/JsonFields.h"
#include "game/units/TriggerHandler.h"

#include <cmath>
#include <optional>
#include <string>

namespace dh {

namespace {

constexpr std::string_view TAG = "boats";

// Cells stand 1.6 apart on the authored decks; a slightly smaller collider keeps the
// drop ray from ever seeing two cells at once.
constexpr Vec3 CELL_COLLIDER_SIZE{1.4f, 0.2f, 1.4f};

// The unload volume lies along the deck's edge toward the island (+z), which every unit
// crosses on its way home; its inner side keeps clear of units standing on the cells.
constexpr float UNLOAD_DEPTH = 0.8f;  // across the edge, world units
constexpr float UNLOAD_HEIGHT = 2.0f; // world units, from the deck up

// `out` is written only when all three numbers are good, so a failed read leaves it as it was.
bool ReadVec3(const Json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3)
        return false;
    float c[3];
    for (size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number())
            return false;
        c[i] = j[i].get<float>();
        // Tested after the narrowing to float, since a number such as 1e40 is finite in the file
        // but too large for a float.
        if (!std::isfinite(c[i]))
            return false;
    }
    out = Vec3(c[0], c[1], c[2]);
    return true;
}

// One boat, or none with the reason in `fault`.
std::optional<BoatDefinition> ReadBoat(const Json& object, std::string& fault) {
    BoatDefinition boat;
    // Stays -1 when the object gives no level, which is how the test below tells a missing level
    // from level 0.
    boat.level = -1;
    JsonFieldReader reader(object);
    reader.Int("level", boat.level, 0)
        .Int("price", boat.price, 0)
        .Int("priceUpgrade", boat.priceUpgrade, 0)
        .Int("minCountGriditems", boat.minCountGriditems, 0);
    const Json* deck = reader.Array("deckSize");
    const Json* cells = reader.Array("gridItems");
    // The reader gathers faults over all the reads above, so one test covers them, and it comes
    // before the tests that use `deck` and `cells`.
    if (!reader.Ok()) {
        fault = reader.Fault();
        return std::nullopt;
    }
    if (boat.level < 0) {
        fault = "it has no level";
        return std::nullopt;
    }
    if (!deck || deck->size() != 2 || !(*deck)[0].is_number() || !(*deck)[1].is_number() ||
        !((*deck)[0].get<float>() > 0.0f) || !((*deck)[1].get<float>() > 0.0f)) {
        fault = "\"deckSize\" is not two positive numbers";
        return std::nullopt;
    }
    boat.deckSize = Vec2((*deck)[0].get<float>(), (*deck)[1].get<float>());
    if (!object.contains("boxForResurces") || !ReadVec3(object["boxForResurces"], boat.boxForResurces)) {
        fault = "\"boxForResurces\" is not a point";
        return std::nullopt;
    }
    if (!cells || cells->empty()) {
        fault = "it has no cells";
        return std::nullopt;
    }
    for (size_t i = 0; i < cells->size(); ++i) {
        Vec3 cell;
        if (!ReadVec3((*cells)[i], cell)) {
            fault = "cell " + std::to_string(i) + " is not a point";
            return std::nullopt;
        }
        boat.gridItems.push_back(cell);
    }
    // The minimum may equal the cell count: with 9 cells, 9 passes and leaves nothing to upgrade,
    // while 10 is refused.
    if (boat.minCountGriditems > static_cast<int>(boat.gridItems.size())) {
        fault = "\"minCountGriditems\" is above its cell count";
        return std::nullopt;
    }
    return boat;
}

} // namespace

std::vector<BoatDefinition> ParseBoats(std::string_view text, std::string_view what) {
    std::vector<BoatDefinition> boats;
    std::optional<Json> json = ParseJson(text, what);
    if (!json)
        return boats;
    JsonFieldReader reader(*json);
    const Json* list = reader.Array("boats");
    if (!reader.Ok() || !list) {
        LogTagged(TAG, std::string(what) + ": " + (reader.Ok() ? "no \"boats\" list" : reader.Fault()));
        return boats;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        std::string fault;
        std::optional<BoatDefinition> boat = ReadBoat((*list)[i], fault);
        // Boats are found by level, so the entry at index 2 must say level 2. A boat that failed
        // to read has its fault set already.
        if (boat && boat->level != static_cast<int>(i))
            fault = "its level " + std::to_string(boat->level) + " is not its place in the list";
        if (!fault.empty()) {
            LogTagged(TAG, std::string(what) + ": boats[" + std::to_string(i) + "]: " + fault +
                               "; it and the " + std::to_string(list->size() - i - 1) +
                               " after it are left out");
            // Stops instead of skipping, since a gap would shift every later boat away from its
            // level. With five entries and a fault at index 2, boats 0 and 1 are returned and the
            // log counts 2 after it.
            break;
        }
        boats.push_back(std::move(*boat));
    }
    return boats;
}

std::vector<BoatDefinition> LoadBoats(std::string_view resourceName) {
    std::optional<std::string> text = LoadTextResource(resourceName);
    if (!text) {
        LogTagged(TAG, std::string(resourceName) + ": missing; no boats");
        return {};
    }
    // Every level's start-up reads the boats twice, and the packaged file does not change
    // while the app runs: one parse serves every read of the same text.
    struct Parsed {
        // Part of the key because ParseBoats puts the name in its log lines.
        std::string name;
        std::string text;
        std::vector<BoatDefinition> boats;
    };
    static std::optional<Parsed> parsed;
    // One text is held at a time, and another name or text replaces it. An empty result is kept
    // too, so a faulty file is logged once and not at each read.
    if (!parsed || parsed->name != resourceName || parsed->text != *text)
        parsed = Parsed{std::string(resourceName), *text, ParseBoats(*text, resourceName)};
    // Returned as a copy, so callers may change theirs without touching the kept list.
    return parsed->boats;
}

BoatTemplate MakeBoatTemplate(const BoatDefinition& boat) {
    BoatTemplate made;
    made.level = boat.level;
    made.price = boat.price;
    made.tpl.name = "Boat" + std::to_string(boat.level);
    // The definition is captured by value, because the build may run long after the caller's
    // `boat` is gone.
    made.tpl.build = [boat](SceneNode& root) {
        Boat& component = root.AddComponent<Boat>();
        component.level = boat.level;
        component.price = boat.price;
        component.priceUpgrade = boat.priceUpgrade;
        component.minCountGriditems = boat.minCountGriditems;
        component.boatTr = root.CreateChild("Model");
        SceneNode& box = root.CreateChild("BoxForResurces");
        box.SetLocalPosition(boat.boxForResurces);
        component.boxForResurces = box;
        // Cells are created in file order, which is the order Fill collects them in, so cell i
        // gets grid index i.
        for (size_t i = 0; i < boat.gridItems.size(); ++i) {
            SceneNode& cell = root.CreateChild("GridItem" + std::to_string(i));
            cell.SetLocalPosition(boat.gridItems[i]);
            cell.SetLayer(GRID_LAYER);
            cell.AddComponent<GridItem>();
            cell.AddComponent<BoxCollider>().size = CELL_COLLIDER_SIZE;
        }
        SceneNode& unload = root.CreateChild("UnloadVolume");
        // The box is centred on its node, so half the height lifts it to stand on the deck. For a
        // deck 6 deep the centre is at z 3 and the volume spans 2.6 to 3.4, half of it over the
        // deck.
        unload.SetLocalPosition({0.0f, UNLOAD_HEIGHT * 0.5f, boat.deckSize.y * 0.5f});
        BoxCollider& volume = unload.AddComponent<BoxCollider>();
        volume.size = {boat.deckSize.x, UNLOAD_HEIGHT, UNLOAD_DEPTH};
        volume.isTrigger = true;
        unload.AddComponent<TriggerHandler>();
        // Comes last, when the cells exist and are still active. Closing the surplus cells is left
        // to Init.
        component.Fill();
    };
    return made;
}

} // namespace dh
