#pragma once

#include "engine/scene/Component.h"

namespace dh {

// The unload volume at the boat: a unit walking into it sells its backpack. It answers
// only to a collider on a direct child node of a unit, so the board's picking collider
// on the unit's own node never sells anything.
class TriggerHandler : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

} // namespace dh
