#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <string_view>

namespace dh {

// Sits on a unit's animated model and passes the "Chop" event of its animation, raised
// at each blow of the harvesting and attack clips, to whichever state listens.
class UnitAnimationEventHandler : public Component {
public:
    static constexpr std::string_view CHOP_EVENT = "Chop";

    std::function<void()> onChop; // the listening state's strike handler; none by default

    // One blow: calls onChop when one is set. The handler may replace or clear itself.
    void Chop();

    void OnAnimationEvent(std::string_view eventName) override;
};

} // namespace dh
