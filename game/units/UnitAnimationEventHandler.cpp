#include "game/units/UnitAnimationEventHandler.h"

namespace dh {

void UnitAnimationEventHandler::Chop() {
    // A copy: the handler usually switches the unit's state, whose end clears onChop
    // while the call is still running.
    if (std::function<void()> handler = onChop)
        handler();
}

void UnitAnimationEventHandler::OnAnimationEvent(std::string_view eventName) {
    if (eventName == CHOP_EVENT)
        Chop();
}

} // namespace dh
