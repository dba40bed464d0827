#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace dh {

// Holds the board screen's widgets in one column of the portrait reference's width, laid
// out as on a phone held upright. In portrait the column is the whole screen. On a screen
// wider than tall it stands at the right edge, under the thumb and below the pause corner,
// and leaves the rest of the width, over the whole height, to the deck. Needs a
// RectTransform on its node; it places it again whenever the screen turns.
class HudColumn : public Component {
public:
    void OnStart() override { Place(); }
    void OnUpdate() override { Place(); }

    // Whether a screen of that size gets the column at its right edge.
    static bool BesideTheDeck(Vec2 screen) { return screen.x > screen.y; }

private:
    void Place();

    bool placed = false;
    bool beside = false;
};

} // namespace dh
