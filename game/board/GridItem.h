#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace dh {

class Unit;

// One cell of the board, placed in the boat's model. Free while it holds no unit; a unit
// that is destroyed leaves it free from the end of that frame, as the reference then
// reads none. Usable only while its node is active (the boat closes the cells beyond
// its current size).
class GridItem : public Component {
public:
    Ref<Unit> unit; // the unit standing on this cell, or none

    bool IsFree() const { return !unit; }
    bool IsUsable() const;
};

} // namespace dh
