#pragma once

#include "engine/math/Curve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"

#include <functional>
#include <vector>

namespace dh {

// The visible half of a unit's backpack: slots on the unit's model that each show one
// harvested piece, and the flight of every shown piece into the boat's resource box when
// the unit unloads.
class BackPackMono : public Component {
public:
    // One slot.
    struct BackpackPoint {
        Ref<SceneNode> point;   // the slot's anchor on the unit's model, authored
        Ref<SceneNode> resurce; // the piece recorded in this slot; a destroyed piece reads as none
    };

    // The anchor of slot `index`; none for an index outside the slots.
    SceneNode* GetPoint(int index) const;
    // Records `resurce` as the piece of slot `index`, replacing any earlier record. An index
    // outside the slots is logged and ignored.
    void AddResurce(int index, SceneNode* resurce);
    // Flies every recorded piece to the current boat's resource box, slot 0 first, each
    // slot 0.05 s after the one below it; each piece is destroyed when it lands.
    // `onFirstComplite` runs when the piece of the last slot lands, before it is destroyed,
    // and never when the last slot holds no piece.
    void Finish(std::function<void()> onFirstComplite);

    // The slots in order: the piece that raises the load from k to k + 1 sits in slot k.
    std::vector<BackpackPoint> points;
    // The flight's profiles over progress 0 to 1, authored. The flight is an arc: the
    // horizontal profile runs from 0 to 1 and the height profile, added on top of the
    // straight climb, is 0 at both ends, so that pieces land in the box.
    Curve curveY = Curve::Arc();                               // height added on top, world units
    Curve curveLinear = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f); // share of the horizontal way
};

} // namespace dh
