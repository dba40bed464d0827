#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Text.h"

namespace dh {

// Says why a unit button cannot be pressed on a full board: its "Board full" line in
// place of the price (a price the money does not reach is red in the inactive colours).
// It only shows; the panel alone decides what can be pressed.
class BuyButtonReason : public Component {
public:
    static constexpr Color BOARD_FULL = Color::Hex(0xd81a14);

    Ref<SceneNode> priceGroup; // the price and its coin, hidden while the board is full
    Ref<Text> boardFull;       // shown instead

    void OnLateUpdate() override;
};

} // namespace dh
