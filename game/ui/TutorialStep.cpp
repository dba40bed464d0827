/*
 * Switches nodes on first and off second, so a node in both lists ends up inactive.
 */
#include "game/ui/TutorialStep.h"

namespace dh {

void TutorialStep::SetStep() const {
    for (const Ref<SceneNode>& node : active)
        if (node)
            node->SetActive(true);
    for (const Ref<SceneNode>& node : inactive)
        if (node)
            node->SetActive(false);
}

} // namespace dh
