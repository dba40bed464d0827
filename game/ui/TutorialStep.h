#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"

#include <string>
#include <vector>

namespace dh {

// A step of the tutorial written as scene data: the nodes it turns on and off. The
// tutorial's own steps set the screen through the screen controller instead; this
// record is kept for steps authored in the scene.
struct TutorialStep {
    std::string nameStep;
    std::vector<Ref<SceneNode>> active;   // activated in order
    std::vector<Ref<SceneNode>> inactive; // then deactivated in order

    // Nodes that are gone are passed over.
    void SetStep() const;
};

} // namespace dh
