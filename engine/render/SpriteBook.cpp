/*
 * Keeps sprite drawers by name; Find returns a pointer into the map, and a later Add may replace
 * the drawer behind it.
 */
#include "engine/render/SpriteBook.h"

namespace dh {

void SpriteBook::Add(std::string name, SpriteDrawer drawer) {
    if (name.empty() || !drawer)
        return;
    drawers.insert_or_assign(std::move(name), std::move(drawer));
}

const SpriteDrawer* SpriteBook::Find(std::string_view name) const {
    auto it = drawers.find(name);
    return it == drawers.end() ? nullptr : &it->second;
}

} // namespace dh
