#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

namespace dh {

// The top of the screen: the level's number, and how much of the island still stands,
// as a bar of the stock left and a line of the trees and rocks left, following every
// blow of a run.
class IslandProgress : public Component {
public:
    Ref<Text> levelText;     // "Level 4"
    Ref<Text> leftText;      // "12 of 20 left"
    Ref<Slider> bar;         // the island's stock left, 0 to 1
    std::string levelFormat; // "{0}": the level counted from 1
    std::string leftFormat;  // "{0}": trees and rocks standing, "{1}": all of them

    void OnLateUpdate() override;

private:
    int shownLevel = -1;
    int shownLeft = -1;
    int shownTotal = -1;
};

} // namespace dh
