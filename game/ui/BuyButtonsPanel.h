#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace dh {

// The panel of buy buttons on the board screen. The buttons themselves come with the
// screen's own work; until then the panel holds none, and both calls find nothing to
// refresh or show.
class BuyButtonsPanel : public Component {
public:
    // Refreshes clickability and the boat buttons: after money changes, when a merge
    // phase opens and after a boat purchase.
    void CheckButtons() {}
    // Shows or hides the unit button of one kind, subject to its unlock rule.
    void ShowBuyButtonByID(std::string_view, bool) {}
};

} // namespace dh
