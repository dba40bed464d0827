#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"

namespace dh {

class Scene;

// The pause button in the top-right corner and its window (docs/buttons.md), on a
// canvas of their own over every other widget. Returns the button's node, so that the
// screen keeps the deck clear of it.
Ref<SceneNode> BuildPausePanel(Scene& scene);

} // namespace dh
