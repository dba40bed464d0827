#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace dh {

class SceneNode;

// Slides its node back and forth between two points at a constant speed, endlessly,
// from the scene's start. The end points are read once, at the second start-up phase.
class Mover : public Component {
public:
    // Places the node on its starting point and starts the endless back-and-forth tween.
    void OnStart() override;

    Ref<SceneNode> pointA;   // one end of the path
    Ref<SceneNode> pointB;   // the other end
    float speed = 1.0f;      // world units per second, > 0
    bool startFormB = false; // start at pointB instead of pointA
};

} // namespace dh
