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
};

} // namespace dh
