#pragma once

#include "engine/scene/Component.h"

namespace dh {

// Capture mode: the current boat has every cell open, a newly bought boat by the next
// frame; the upgrades cost nothing.
class BoatsForVideo : public Component {
public:
    void OnUpdate() override;
};

} // namespace dh
