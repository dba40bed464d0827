#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Template.h"
#include "game/core/SingletonMono.h"

namespace dh {

// The end-of-level sale: when an island is cleared every living unit on the board is
// sold back for half its price, and a "+p" label rises from each unit and fades out.
// The labels are children of this component's node, whose canvas maps anchored
// positions one to one onto screen pixels from the lower-left corner.
class FinishUnitSellPanel : public SingletonMono<FinishUnitSellPanel> {
public:
    static constexpr Vec3 LABEL_OFFSET{0.0f, 1.0f,
                                       0.0f}; // from a unit to where its label starts, world units
    static constexpr int RISE_MIN = 50;       // pixels a label rises, at least
    static constexpr int RISE_MAX = 149;      // and at most
    static constexpr float RISE_SECONDS = 1.0f;
    static constexpr float FADE_SECONDS = 1.5f;

    Template textPrfab; // the label: a text widget with a rectangle anchored at the lower-left

    // Sells the board's living units in cell order, crediting each one's half price
    // (rounded down) on its own, with one label per unit. The labels stay, transparent,
    // until the scene is loaded again.
    void SetAll();
};

} // namespace dh
