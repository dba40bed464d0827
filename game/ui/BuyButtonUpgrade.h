#pragma once

#include "game/ui/BuyButtonMono.h"

namespace dh {

// Opens one more cell on the current boat.
class BuyButtonUpgrade : public BuyButtonMono {
public:
    // The current boat's upgrade price; 0 without a board.
    int GetPrice() const override;
};

} // namespace dh
