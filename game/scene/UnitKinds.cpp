/*
 * Turns the text of the units asset into checked lists of unit kinds and enemies. Load fetches the
 * text and hands it to Parse, which runs ReadList once per list, and ReadList passes each entry to
 * ReadKind or ReadEnemy. Those give back either a finished entry or nothing plus a fault text;
 * ReadList logs the fault and drops that entry alone. An enemy's look is the exception: ReadEnemy
 * logs its fault itself and keeps the enemy with the default look.
 */
#include "game/scene/UnitKinds.h"

#include "engine/log/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"
#include "game/core/JsonFields.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace dh {

namespace {

constexpr std::string_view TAG = "units";
constexpr float MIN_SECONDS = 0.05f; // a blow shorter than this is an authoring slip
constexpr float MIN_SPEED = 0.1f;    // world units per second
constexpr float MIN_LOOK_SCALE = 0.5f;
constexpr float MAX_LOOK_SCALE = 2.0f; // a bigger figure would stand through the trees

// An absent key keeps `out`; anything but true or false is a fault.
bool OptionalBool(const Json& object, std::string_view key, bool& out, std::string& fault) {
    auto it = object.find(key);
    if (it == object.end())
        return true;
    if (!it->is_boolean()) {
        fault = std::string("\"").append(key).append("\" is not true or false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

std::optional<UnitKindDefinition> ReadKind(const Json& object, std::string& fault) {
    UnitKindDefinition kind;
    JsonFieldReader reader(object);
    reader.RequiredString("id", kind.id)
        .String("name", kind.name)
        .Int("side", kind.side, 0)
        .Float("chopSeconds", kind.chopSeconds, MIN_SECONDS)
        .Float("bulletSpeed", kind.bulletSpeed, MIN_SPEED);
    // A missing list is no fault: the pointer is null, the damage stays empty and DamageAt answers
    // 0. One Ok below covers this read and the whole chain above.
    const Json* damage = reader.Array("damage");
    if (!reader.Ok()) {
        fault = reader.Fault();
        return std::nullopt;
    }
    // The reader checks only the lower bound, so the upper one is checked here. Side 3 belongs to
    // the enemies, which have their own list and reader.
    if (kind.side > 2) {
        fault = "\"side\" is above 2; enemies are listed apart";
        return std::nullopt;
    }
    if (damage)
        for (const Json& value : *damage) {
            // The type is tested first, so get runs only on a whole number; 2.5 or "2" is refused.
            // One bad value rejects the whole kind, not just that level.
            if (!value.is_number_integer() || value.get<int>() < 0) {
                fault = "\"damage\" holds something other than whole numbers from 0";
                return std::nullopt;
            }
            kind.damage.push_back(value.get<int>());
        }
    if (!OptionalBool(object, "tool", kind.tool, fault) ||
        !OptionalBool(object, "rangeWarior", kind.rangeWarior, fault))
        return std::nullopt;
    // Needs the id read above: id "3" without a name gives "Unit3", the same stem AddUnitTemplates
    // uses for a kind the asset doesn't list.
    if (kind.name.empty())
        kind.name = "Unit" + kind.id;
    return kind;
}

// An absent key keeps `out` empty; anything but "#rrggbb" is a fault.
bool OptionalColour(const Json& object, std::string_view key, std::optional<Color>& out, std::string& fault) {
    auto it = object.find(key);
    if (it == object.end())
        return true;
    // A value that is not a string becomes empty text, which fails the length test below and so
    // ends in the same fault as a misspelt colour.
    const std::string text = it->is_string() ? it->get<std::string>() : std::string();
    uint32_t rgb = 0;
    bool hex = text.size() == 7 && text[0] == '#';
    for (size_t i = 1; hex && i < text.size(); ++i) {
        // The cast to unsigned char matters: tolower is undefined for the negative values that a
        // non-ASCII byte can give as a plain char.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        const bool digit = c >= '0' && c <= '9';
        hex = digit || (c >= 'a' && c <= 'f');
        // Each digit shifts the earlier ones up by four bits: "f5" gives 15, then 15 * 16 + 5 =
        // 245. After a bad digit the sum is meaningless, but the loop stops and `out` is not
        // written.
        rgb = rgb * 16 + static_cast<uint32_t>(digit ? c - '0' : c - 'a' + 10);
    }
    if (!hex) {
        fault = std::string("\"").append(key).append("\" is not a colour written #rrggbb");
        return false;
    }
    out = Color::Hex(rgb);
    return true;
}

// An absent key keeps `out`; a name that is not in `names` is a fault.
template <class E, size_t N> bool OptionalChoice(const Json& object, std::string_view key,
                                                 const std::array<std::string_view, N>& names, E& out,
                                                 std::string& fault) {
    auto it = object.find(key);
    if (it == object.end())
        return true;
    const std::string text = it->is_string() ? it->get<std::string>() : std::string();
    auto found = std::find(names.begin(), names.end(), text);
    if (found == names.end()) {
        fault = std::string("\"").append(key).append("\" is not one of the known names");
        return false;
    }
    // The position in `names` becomes the enumerator, so "brim" at index 2 gives EnemyHat::Brim.
    // The array must keep the order of its enum.
    out = static_cast<E>(found - names.begin());
    return true;
}

std::optional<EnemyLook> ReadLook(const Json& object, std::string& fault) {
    // Same order as EnemyHat, and WEAPONS as EnemyWeapon; a new enumerator needs its name at the
    // matching place.
    static constexpr std::array<std::string_view, 5> HATS = {"horns", "bandana", "brim", "tricorn", "crown"};
    static constexpr std::array<std::string_view, 2> WEAPONS = {"club", "cutlass"};
    EnemyLook look;
    JsonFieldReader reader(object);
    reader.Float("scale", look.scale, MIN_LOOK_SCALE);
    if (!reader.Ok()) {
        fault = reader.Fault();
        return std::nullopt;
    }
    if (look.scale > MAX_LOOK_SCALE) {
        fault = "\"scale\" is above 2";
        return std::nullopt;
    }
    // Stops at the first fault. Fields read before it are lost with `look`, so a damaged look is
    // never applied in part.
    if (!OptionalColour(object, "shirt", look.shirt, fault) ||
        !OptionalColour(object, "trousers", look.trousers, fault) ||
        !OptionalColour(object, "skin", look.skin, fault) ||
        !OptionalColour(object, "band", look.band, fault) ||
        !OptionalChoice(object, "hat", HATS, look.hat, fault) ||
        !OptionalChoice(object, "weapon", WEAPONS, look.weapon, fault))
        return std::nullopt;
    return look;
}

std::optional<EnemyDefinition> ReadEnemy(const Json& object, std::string& fault) {
    EnemyDefinition enemy;
    JsonFieldReader reader(object);
    reader.RequiredString("name", enemy.name)
        .String("id", enemy.id)
        .Int("damage", enemy.damage, 0)
        .Float("chopSeconds", enemy.chopSeconds, MIN_SECONDS)
        .Float("bulletSpeed", enemy.bulletSpeed, MIN_SPEED)
        .Int("fromLevel", enemy.fromLevel, 0);
    if (!reader.Ok()) {
        fault = reader.Fault();
        return std::nullopt;
    }
    if (!OptionalBool(object, "rangeWarior", enemy.rangeWarior, fault))
        return std::nullopt;
    // Unlike the other fields after the name, this one is required: an enemy without its
    // parameters is left out.
    auto params = object.find("unitParamsData");
    if (params == object.end() || !params->is_object()) {
        fault = "\"unitParamsData\" is not an object";
        return std::nullopt;
    }
    std::optional<UnitParamsData> read = UnitParamsData::FromJson(*params, fault);
    if (!read)
        return std::nullopt;
    enemy.unitParamsData = *read;
    if (enemy.id.empty())
        enemy.id = enemy.name;
    // How it looks plays no part in the fight: a slip there must not take the enemy away.
    if (auto look = object.find("look"); look != object.end()) {
        // A text of its own, because `fault` is for what rejects the whole enemy.
        std::string lookFault;
        if (std::optional<EnemyLook> read = ReadLook(*look, lookFault))
            enemy.look = *read;
        else
            LogTagged(TAG, "enemy \"" + enemy.name + "\": look: " + lookFault + "; drawn as the plain enemy");
    }
    return enemy;
}

// Reads every entry of one list, leaving out the damaged ones.
template <class T, class Reader> void ReadList(const Json& asset, std::string_view key, std::string_view what,
                                               Reader read, std::vector<T>& out) {
    JsonFieldReader reader(asset);
    const Json* list = reader.Array(key);
    // A missing list and one that is not an array both leave `out` as it was; only the log line
    // tells them apart.
    if (!reader.Ok() || !list) {
        LogTagged(TAG, std::string(what) + ": " +
                           (reader.Ok() ? "no \"" + std::string(key) + "\"" : reader.Fault()));
        return;
    }
    // Counts by index so that the log can name the entry's place in the asset. Left-out entries
    // leave no gap in `out`, so later positions there can differ from the logged ones.
    for (size_t i = 0; i < list->size(); ++i) {
        std::string fault;
        std::optional<T> entry = read((*list)[i], fault);
        if (!entry) {
            LogTagged(TAG, std::string(what) + ": " + std::string(key) + "[" + std::to_string(i) +
                               "]: " + fault + "; left out");
            continue;
        }
        out.push_back(std::move(*entry));
    }
}

} // namespace

int UnitKindDefinition::DamageAt(int level) const {
    // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound.
    if (damage.empty())
        return 0;
    // With damage {1, 2, 4}, level 1 gives 2, level 5 is held at index 2 and gives 4, and level -1
    // gives 1.
    return damage[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(damage.size()) - 1))];
}

const UnitKindDefinition* UnitKinds::Find(std::string_view id) const {
    auto it =
        std::find_if(kinds.begin(), kinds.end(), [id](const UnitKindDefinition& k) { return k.id == id; });
    // Points into `kinds`, so it holds only while that vector is neither changed nor destroyed.
    return it == kinds.end() ? nullptr : &*it;
}

UnitKinds UnitKinds::Parse(std::string_view text, std::string_view what) {
    UnitKinds asset;
    std::optional<Json> json = ParseJson(text, what);
    if (!json) {
        LogTagged(TAG, std::string(what) + " is not JSON; no unit kinds and no enemies");
        return asset;
    }
    // The lists are read independently: a fault in one, even a missing key, leaves the other
    // intact.
    ReadList(*json, "kinds", what, ReadKind, asset.kinds);
    ReadList(*json, "enemies", what, ReadEnemy, asset.enemies);
    return asset;
}

UnitKinds UnitKinds::Load(std::string_view resourceName) {
    std::optional<std::string> text = LoadTextResource(resourceName);
    if (!text) {
        LogTagged(TAG, "no resource \"" + std::string(resourceName) + "\"; no unit kinds and no enemies");
        return {};
    }
    return Parse(*text, resourceName);
}

} // namespace dh
