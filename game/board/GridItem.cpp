/*
 * Reads a cell's usability from its node's active state on every call.
 */
#include "game/board/GridItem.h"

#include "engine/scene/SceneNode.h"

namespace dh {

bool GridItem::IsUsable() const {
    return Node().ActiveInHierarchy();
}

} // namespace dh
