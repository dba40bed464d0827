#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/MainUI.h"

#include <vector>

namespace dh {

class MergeData;
class Scene;
struct ScreenConfig;

// What the other managers need of the screen.
struct ScreenWidgets {
    Ref<Text> moneyText; // the money counter, for the money manager
    Ref<MainUI> mainUI;  // the screen controller, every button wired to it
    // The widgets along the top and along the bottom edge of the merge phase: the deck is
    // framed between them.
    std::vector<Ref<SceneNode>> topWidgets;
    std::vector<Ref<SceneNode>> bottomWidgets;
    Ref<SceneNode> column;    // holds the widgets above: the whole screen, or a column beside the deck
    Ref<SceneNode> sailCover; // over the merge window's buttons while a bought boat sails in
};

// Builds the game's screen from the 1080 x 1920 portrait reference, in a column that is
// the whole screen in portrait and stands beside the deck in landscape: the level number,
// the money counter and the island's progress along the top (a corner kept free),
// the merge window (buy buttons, next-boat and upgrade buttons, start button), the
// level-complete and restart windows, the info panels under everything and the sale
// labels over everything; the screen controller with every button wired to it, the buy
// button panel, the info panel manager and the sale panel. Every button node has a
// fixed name (docs/buttons.md) so that scripts can press it by name.
ScreenWidgets BuildScreen(Scene& scene, const ScreenConfig& config, const MergeData& catalogue);

} // namespace dh
