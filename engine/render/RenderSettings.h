#pragma once

#include "engine/render/Environment.h"
#include "engine/render/SpriteBook.h"
#include "engine/scene/Component.h"

namespace dh {

// A scene's look as a whole: its light, sky and sea, and how its image widgets are
// drawn. The first enabled one on an active node counts; without one a scene gets the
// default environment and plain rounded images.
class RenderSettings : public Component {
public:
    Environment environment;
    // Corner radius of an image without a sprite, canvas units, >= 0; capped at half
    // the image's smaller side, so thin bars come out as pills.
    float imageCornerRadius = 24.0f;
    SpriteBook sprites;
    // A rim round the glyphs of every light text (one as bright as mid grey or more)
    // without a TextOutline of its own, so that white labels read over the bright
    // scene: its width as a share of the font size, 0 to 0.125; 0 for none.
    float lightTextOutline = 0.0f;
    Color lightTextOutlineColor = Color::Black();
};

} // namespace dh
