#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/MainUI.h"

namespace dh {

class MergeData;
class Scene;
struct ScreenConfig;

// What the other managers need of the screen.
struct ScreenWidgets {
    Ref<Text> moneyText; // the money counter, for the money manager
    Ref<MainUI> mainUI;  // the screen controller, every button wired to it
};

// Builds the game's screen from the 1080 x 1920 portrait reference: the money counter,
// the merge window (buy buttons, next-boat and upgrade buttons, start button), the
// level-complete and restart windows, the info panels under everything and the sale
// labels over everything; the screen controller with every button wired to it, the buy
// button panel, the info panel manager and the sale panel. Every button node has a
// fixed name (docs/buttons.md) so that scripts can press it by name.
ScreenWidgets BuildScreen(Scene& scene, const ScreenConfig& config, const MergeData& catalogue);

} // namespace dh
