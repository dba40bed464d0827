#pragma once

#include "game/core/SingletonMono.h"

namespace dh {

// The end-of-level sale panel: on completion it sells the board's units at half price.
class FinishUnitSellPanel : public SingletonMono<FinishUnitSellPanel> {
public:
    // Fills the panel with the board's units and sells them.
    void SetAll() {}
};

} // namespace dh
