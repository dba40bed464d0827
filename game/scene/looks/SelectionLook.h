#pragma once

#include "engine/scene/Component.h"

namespace dh {

class Scene;

// The picked unit stands in a bright, gently pulsing ring while the finger drags it:
// the board's own feedback that the press took. The ring is this node's child.
class SelectionLook : public Component {
public:
    static constexpr float PULSE_PER_SECOND = 3.0f; // ring breaths
    void OnLateUpdate() override;
};

// The node with the ring, made once per scene.
void AddSelectionLook(Scene& scene);

} // namespace dh
