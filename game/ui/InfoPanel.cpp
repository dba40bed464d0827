/*
 * Passes a value on to the bar, if the panel has one.
 */
#include "game/ui/InfoPanel.h"

namespace dh {

void InfoPanel::SetValue(float value) {
    if (slider)
        slider->SetValue(value);
}

} // namespace dh
