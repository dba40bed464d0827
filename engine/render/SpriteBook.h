#pragma once

#include "engine/math/Rect.h"
#include "engine/render/DrawList.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// Where and how one image widget with a named sprite is drawn.
struct SpriteFrame {
    Rect rect;          // screen pixels from the viewport's lower-left corner
    Color color;        // the widget's colour with its tint and fades applied
    float scale = 1.0f; // screen pixels per canvas unit, > 0
};

// Adds the overlay items that picture a sprite inside its frame.
using SpriteDrawer = std::function<void(const SpriteFrame&, std::vector<OverlayItem>&)>;

// The named sprites image widgets may ask for, each drawn from rounded rectangles and
// text, so that icons stay sharp at every screen size and no image files are needed.
class SpriteBook {
public:
    // Replaces a drawer of the same name; an empty name or drawer is ignored.
    void Add(std::string name, SpriteDrawer drawer);
    // None when the book has no such sprite.
    const SpriteDrawer* Find(std::string_view name) const;

private:
    std::map<std::string, SpriteDrawer, std::less<>> drawers;
};

} // namespace dh
