/*
 * Turns a JSON colour set into the six colours of a button, all or nothing. Load fetches the text
 * and hands it to Parse, which walks a table of keys and members and runs each value it finds
 * through ReadColor. A failure at any of these steps is logged and ends in a default-constructed
 * set, so callers always get usable colours.
 */
#include "game/ui/BuyButtonData.h"

#include "engine/log/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"

#include <cmath>
#include <optional>
#include <string>

namespace dh {

namespace {

constexpr std::string_view TAG = "buttons";

// Needs exactly four numbers: [1, 0, 0, 0.5] gives half-transparent red, while [1, 0, 0] fails on
// its size and [255, 0, 0, 1] on its range.
std::optional<Color> ReadColor(const Json& value) {
    if (!value.is_array() || value.size() != 4)
        return std::nullopt;
    float channels[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number())
            return std::nullopt;
        double c = value[i].get<double>();
        // NaN would slip through both range comparisons, so it needs the isfinite test.
        if (!std::isfinite(c) || c < 0.0 || c > 1.0)
            return std::nullopt;
        channels[i] = static_cast<float>(c);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

} // namespace

BuyButtonData BuyButtonData::Parse(std::string_view text, std::string_view what) {
    std::optional<Json> asset = ParseJson(text, what);
    if (!asset || !asset->is_object()) {
        LogTagged(TAG, std::string(what) + " is not a colour set; every colour is white");
        return {};
    }
    BuyButtonData data;
    struct Field {
        const char* key;
        Color BuyButtonData::*color;
    };
    // A member pointer beside each key lets one loop fill the whole struct; keys outside this
    // table are ignored.
    for (const Field& field :
         {Field{"back", &BuyButtonData::back}, Field{"back2", &BuyButtonData::back2},
          Field{"buttonText", &BuyButtonData::buttonText}, Field{"priceText", &BuyButtonData::priceText},
          Field{"moneyIcon", &BuyButtonData::moneyIcon}, Field{"icon", &BuyButtonData::icon}}) {
        auto it = asset->find(field.key);
        if (it == asset->end())
            continue;
        std::optional<Color> color = ReadColor(*it);
        if (!color) {
            // A half-read set would mix authored and default colours on one button.
            LogTagged(TAG, std::string(what) + ": \"" + field.key +
                               "\" is not [r, g, b, a] with channels from 0 to 1; every colour is white");
            return {};
        }
        data.*field.color = *color;
    }
    return data;
}

BuyButtonData BuyButtonData::Load(std::string_view resourceName) {
    std::optional<std::string> text = LoadTextResource(resourceName);
    if (!text) {
        LogTagged(TAG, "no resource \"" + std::string(resourceName) + "\"; every colour is white");
        return {};
    }
    return Parse(*text, resourceName);
}

} // namespace dh
