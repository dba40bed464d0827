#pragma once

#include "engine/math/Color.h"

#include <string_view>

namespace dh {

// One colour set of the buy buttons, a data asset: the colour of each part of a button.
// Every colour is RGBA, each channel 0 to 1.
struct BuyButtonData {
    Color back;       // the background image
    Color back2;      // the second background image
    Color buttonText; // the caption
    Color priceText;  // the price
    Color moneyIcon;  // the money icon
    Color icon;       // the kind icon

    bool operator==(const BuyButtonData&) const = default;

    // Reads a colour set from the JSON text of an asset: an object whose keys are the
    // field names above, each [r, g, b, a]. An absent key stays white; text that is not
    // a colour set, or any colour that is not four channels from 0 to 1, gives an
    // all-white set. Every problem is logged.
    static BuyButtonData Parse(std::string_view text, std::string_view what);
    // Parse of the packaged text resource `resourceName`; all white (logged) when it is missing.
    static BuyButtonData Load(std::string_view resourceName);
};

} // namespace dh
