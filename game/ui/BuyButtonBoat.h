#pragma once

#include "game/ui/BuyButtonMono.h"

namespace dh {

// Buys the next, bigger boat.
class BuyButtonBoat : public BuyButtonMono {
public:
    // The next boat's price; 0 when there is none (or no board).
    int GetPrice() const override;
};

} // namespace dh
