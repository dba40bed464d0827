#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace dh {

// One short line for the tutorial's step on screen while the board is open: what the
// one visible button or the moving hand asks of the player. Hidden without a tutorial,
// during a run and once the tutorial is over.
class TutorialHint : public Component {
public:
    Ref<SceneNode> panel; // shown with a line, hidden without; not this component's node
    Ref<Text> text;
    // By the step the tutorial ran last: lines[s] while step s is on screen; an empty
    // line, or none, shows nothing.
    std::vector<std::string> lines;

    void OnLateUpdate() override;
};

} // namespace dh
