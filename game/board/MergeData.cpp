/*
 * Turns the JSON text of a unit catalogue into ladders of parameter sets and answers look-ups by
 * kind id and level. Load fetches the text and hands it to Parse, which keeps each ladder that
 * ReadLadder accepts; both return a catalogue object even on failure, so an empty one stands for
 * "nothing could be read". Level look-ups go through FindLadder, while templates sit in a separate
 * list that Parse leaves empty. The pointers handed out lead into the catalogue's own vectors, so
 * those must not change while a pointer is in use.
 */
#include "game/board/MergeData.h"

#include "engine/log/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"
#include "game/core/JsonFields.h"

#include <algorithm>

namespace dh {

namespace {

constexpr std::string_view TAG = "catalogue";

std::string Quoted(std::string_view s) {
    return std::string("\"").append(s).append("\"");
}

// One ladder, or none with the reason in `fault`.
std::optional<Upgrades> ReadLadder(const Json& object, std::string& fault) {
    Upgrades ladder;
    // The reader gathers faults, so both fields are read before Ok() is asked once.
    JsonFieldReader reader(object);
    reader.RequiredString("id", ladder.id);
    const Json* levels = reader.Array("minersLevelParams");
    if (!reader.Ok()) {
        fault = reader.Fault();
        return std::nullopt;
    }
    if (!levels || levels->empty()) {
        fault = "it has no levels";
        return std::nullopt;
    }
    for (size_t level = 0; level < levels->size(); ++level) {
        std::string levelFault;
        std::optional<UnitParamsData> params = UnitParamsData::FromJson((*levels)[level], levelFault);
        if (!params) {
            // The level's index goes in front of its fault, so a bad third entry is reported as
            // "level 2: ...".
            fault = "level " + std::to_string(level) + ": " + levelFault;
            return std::nullopt;
        }
        // Entries are appended in asset order with none skipped, which makes the vector index the
        // unit level.
        ladder.minersLevelParams.push_back(std::move(*params));
    }
    return ladder;
}

} // namespace

MergeData::~MergeData() {
    // A catalogue enabled later may already have taken the slot; destroying the earlier one must
    // not clear it.
    if (instance == this)
        instance = nullptr;
}

const Upgrades* MergeData::FindLadder(std::string_view id) const {
    auto it = std::find_if(miners.begin(), miners.end(), [&](const Upgrades& u) { return u.id == id; });
    if (it == miners.end()) {
        LogTagged(TAG, "no ladder for unit kind " + Quoted(id));
        return nullptr;
    }
    return &*it;
}

std::optional<int> MergeData::GetMaxLevelMiners(std::string_view id) const {
    const Upgrades* ladder = FindLadder(id);
    if (!ladder)
        return std::nullopt;
    // Levels count from 0, so a ladder of 5 entries gives 4. ReadLadder refuses empty ladders, so
    // a parsed one never gives -1.
    return static_cast<int>(ladder->minersLevelParams.size()) - 1;
}

const UnitParamsData* MergeData::GetUnitParamsData(std::string_view id, int level) const {
    const Upgrades* ladder = FindLadder(id);
    if (!ladder)
        return nullptr;
    // The size is cast to int to keep the comparison signed; a negative level is caught before it
    // becomes an index.
    if (level < 0 || level >= static_cast<int>(ladder->minersLevelParams.size())) {
        LogTagged(TAG, "unit kind " + Quoted(id) + " has no level " + std::to_string(level));
        return nullptr;
    }
    return &ladder->minersLevelParams[static_cast<size_t>(level)];
}

const Template* MergeData::GetMinerPrefab(std::string_view id, int level) const {
    auto it = std::find_if(minersPrefabs.begin(), minersPrefabs.end(),
                           [&](const UnitTemplate& t) { return t.id == id && t.level == level; });
    if (it == minersPrefabs.end()) {
        LogTagged(TAG, "no template for unit kind " + Quoted(id) + " level " + std::to_string(level));
        return nullptr;
    }
    return &it->tpl;
}

std::unique_ptr<MergeData> MergeData::Parse(std::string_view text, std::string_view what) {
    auto catalogue = std::make_unique<MergeData>();
    std::optional<Json> asset = ParseJson(text, what);
    if (!asset) {
        LogTagged(TAG, std::string(what) + " is not JSON; the catalogue is empty");
        return catalogue;
    }
    JsonFieldReader reader(*asset);
    const Json* ladders = reader.Array("miners");
    if (!reader.Ok() || !ladders) {
        // A reader without a fault but also without an array means the key is absent, so the
        // message is chosen accordingly.
        LogTagged(TAG, std::string(what) + ": " + (reader.Ok() ? "no \"miners\"" : reader.Fault()) +
                           "; the catalogue is empty");
        return catalogue;
    }
    for (size_t i = 0; i < ladders->size(); ++i) {
        std::string fault;
        std::optional<Upgrades> ladder = ReadLadder((*ladders)[i], fault);
        if (!ladder) {
            // The index is the place in the asset, not in `miners`, where dropped ladders leave no
            // gap.
            LogTagged(TAG, std::string(what) + ": miners[" + std::to_string(i) + "]: " + fault +
                               "; ladder dropped");
            continue;
        }
        // A repeated kind is only reported: it is still appended, but FindLadder stops at the
        // earlier one. The message needs the id, so it is logged before the ladder is moved away.
        bool duplicate = std::any_of(catalogue->miners.begin(), catalogue->miners.end(),
                                     [&](const Upgrades& u) { return u.id == ladder->id; });
        if (duplicate)
            LogTagged(TAG, std::string(what) + ": miners[" + std::to_string(i) + "]: unit kind " +
                               Quoted(ladder->id) + " has an earlier ladder, which is the one used");
        catalogue->miners.push_back(std::move(*ladder));
    }
    return catalogue;
}

std::unique_ptr<MergeData> MergeData::Load(std::string_view resourceName) {
    std::optional<std::string> text = LoadTextResource(resourceName);
    if (!text) {
        LogTagged(TAG, "no resource " + Quoted(resourceName) + "; the catalogue is empty");
        return std::make_unique<MergeData>();
    }
    return Parse(*text, resourceName);
}

} // namespace dh
