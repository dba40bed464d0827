/*
 * Gets a graphic's screen rectangle from the UiSystem by its node.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

namespace dh {

Rect Graphic::ScreenRect() const {
    return GetScene().System<UiSystem>().NodeRect(Node());
}

} // namespace dh
