#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "game/tools/NiceInstantiateFoodPoints.h"
#include "game/tools/Spline.h"

#include <vector>

namespace dh {

class SceneNode;

// An authoring aid for laying out a level: places a row of objects, drawn at random from
// a list of templates, at evenly spaced places along a spline and at one height, and
// reshapes the spline from stored patterns. Only authoring calls it; the game does not
// carry it.
class NiceInstantiateFood : public Component {
public:
    // Places the row, or with modifyLast moves the objects of the current placement onto
    // the spline, creating only those it lacks. Neighbours get different templates
    // whenever the list offers another. A spline that is missing or countInLine below 2
    // is refused with a log line.
    void SetObj();
    // Makes the given objects the current placement, then SetObj(); unless modifyLast
    // is set, that starts a fresh row and leaves them where they are.
    void SetSelectedObj(std::vector<Ref<SceneNode>> selections);
    // Ends the current placement; its objects stay where they are.
    void Done();
    // Replaces the spline's control points with the chosen pattern, laid from the
    // spline's first point (or, on a spline with none, from its node).
    void SetPatern();

    Ref<Spline> spline;            // the path along which objects are placed
    std::vector<Template> prefabs; // the objects to place
    Ref<SceneNode> parent;         // parent of newly created objects; none: scene roots
    float hightOffset = 0.0f;      // world height (y) of every placed object, world units
    int countInLine = 2;           // objects per placement, >= 2
    bool modifyLast = false;       // move the previous placement's objects instead of creating new ones
    std::vector<NiceInstantiateFoodPoints> points; // stored spline patterns
    int paternIndex = 0;                           // the pattern SetPatern applies, an index into points
    std::vector<Ref<SceneNode>> lastInstanceObj;   // the objects of the current placement, in row order
};

} // namespace dh
