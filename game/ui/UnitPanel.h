#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/InfoPanel.h"

#include <string>

namespace dh {

// The panel over a worker's head: a label (its backpack fill).
class UnitPanel : public InfoPanel {
public:
    Ref<Text> text; // the label

    void SetValueText(const std::string& s);
};

} // namespace dh
