#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace dh {

// A rectangle filling its node's rectangle: a named sprite tinted by the colour, or
// the plain colour when the sprite name is empty. A raycast target by default.
class Image : public Graphic {
public:
    Image() : Graphic(true) {}

    const std::string& Sprite() const { return sprite; }
    void SetSprite(std::string name) { sprite = std::move(name); }

private:
    std::string sprite;
};

} // namespace dh
