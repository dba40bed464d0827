#pragma once

#include "engine/scene/Component.h"

namespace dh {

// Capture mode: a large balance at its second start-up phase, through the money
// manager's setter, which shows it, tells the buy buttons and stores it. The money
// manager's own load adds the stored balance to the current one, so it has to load
// first for the grant to count once.
class MoneyForVideo : public Component {
public:
    static constexpr int MONEY = 1000000;

    void OnStart() override;
};

} // namespace dh
