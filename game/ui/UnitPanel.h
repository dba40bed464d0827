#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

#include <string>

namespace dh {

// The label floating over a worker that shows its load. A first form: it holds its
// text and offset; following the unit on screen comes with the info panels' own work.
class UnitPanel : public Component {
public:
    Vec3 offset;    // from the followed node's position to the point the panel marks, world units
    Ref<Text> text; // the label

    void SetValueText(const std::string& s);
};

} // namespace dh
