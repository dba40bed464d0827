#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace dh {

class SceneNode;

// Spins its node at a constant angular speed about the node's own axes, from the
// scene's start.
class Rotator : public Component {
public:
    // Takes the node into tr.
    void OnStart() override;
    // Turns the rotation on by speedRot times the frame's duration, in the node's own frame.
    void OnUpdate() override;

    Vec3 speedRot;     // degrees per second about x, y and z, applied about z, then x, then y
    Ref<SceneNode> tr; // the node it spins, taken at the second start-up phase
};

} // namespace dh
