#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace dh {

// A rim drawn round every glyph of the texts on this node, so that a label stays
// readable over whatever lies behind it.
class TextOutline : public Component {
public:
    Color color = Color::Black();
    float width = 3.0f; // canvas units round each glyph, >= 0; drawn at most about an eighth of the font size
};

} // namespace dh
