/*
 * Puts the given text on the label, if there is one.
 */
#include "game/ui/UnitPanel.h"

namespace dh {

void UnitPanel::SetValueText(const std::string& s) {
    if (Text* label = text.Get())
        label->SetText(s);
}

} // namespace dh
