#pragma once

#include "game/board/UnitParamsData.h"
#include "game/ui/BuyButtonMono.h"

#include <string>

namespace dh {

// Buys a level-0 unit of one kind.
class BuyButtonUnit : public BuyButtonMono {
public:
    // The kind's first-level catalogue entry, whose price the board charges; none reads price 0.
    const UnitParamsData* data = nullptr;
    std::string id; // unit kind id, "1" to "4"

    int GetPrice() const override { return data ? data->price : 0; }
};

} // namespace dh
