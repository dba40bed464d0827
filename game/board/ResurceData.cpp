/*
 * Builds a price list from JSON text and answers lookups by resource id. Load fetches the text and
 * hands it to Parse, which keeps the entries that read without a fault. Problems while loading
 * only leave the list shorter or empty, so a caller meets them later, as a lookup in GetPrice that
 * finds nothing.
 */
#include "game/board/ResurceData.h"

#include "engine/log/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"
#include "game/core/JsonFields.h"

#include <algorithm>

namespace dh {

namespace {
constexpr std::string_view TAG = "prices";
}

std::optional<int> ResurceData::GetPrice(std::string_view resId) const {
    // Parse keeps duplicate ids, so order decides: with "a" at 5 and then "a" at 9, the answer is
    // 5.
    auto it = std::find_if(resurcePrices.begin(), resurcePrices.end(),
                           [&](const ResurcePrice& p) { return p.id == resId; });
    if (it == resurcePrices.end()) {
        LogTagged(TAG, "no price for resource \"" + std::string(resId) + "\"");
        return std::nullopt;
    }
    return it->price;
}

ResurceData ResurceData::Parse(std::string_view text, std::string_view what) {
    ResurceData data;
    std::optional<Json> asset = ParseJson(text, what);
    if (!asset) {
        LogTagged(TAG, std::string(what) + " is not JSON; the price list is empty");
        return data;
    }
    JsonFieldReader reader(*asset);
    const Json* entries = reader.Array("resurcePrices");
    // A read fault and an absent list both end here; the message tells them apart.
    if (!reader.Ok() || !entries) {
        LogTagged(TAG, std::string(what) + ": " + (reader.Ok() ? "no \"resurcePrices\"" : reader.Fault()) +
                           "; the price list is empty");
        return data;
    }
    for (size_t i = 0; i < entries->size(); ++i) {
        const Json& entry = (*entries)[i];
        ResurcePrice price;
        JsonFieldReader fields(entry);
        fields.RequiredString("id", price.id).Int("price", price.price, 0);
        if (!fields.Ok()) {
            // The index logged is the place in the asset, not in the list: with entry 1 skipped,
            // entry 2 lands at index 1.
            LogTagged(TAG, std::string(what) + ": resurcePrices[" + std::to_string(i) +
                               "]: " + fields.Fault() + "; entry skipped");
            continue;
        }
        data.resurcePrices.push_back(std::move(price));
    }
    return data;
}

ResurceData ResurceData::Load(std::string_view resourceName) {
    std::optional<std::string> text = LoadTextResource(resourceName);
    if (!text) {
        LogTagged(TAG, "no resource \"" + std::string(resourceName) + "\"; the price list is empty");
        return {};
    }
    return Parse(*text, resourceName);
}

} // namespace dh
