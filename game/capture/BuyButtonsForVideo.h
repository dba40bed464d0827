#pragma once

#include "engine/scene/Component.h"

namespace dh {

// Capture mode: every unlocked unit button shown from the start, at its second
// start-up phase, whatever the tutorial would show.
class BuyButtonsForVideo : public Component {
public:
    void OnStart() override;
};

} // namespace dh
