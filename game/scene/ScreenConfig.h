#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dh {

// What one button shows.
struct ScreenButtonTexts {
    std::string id;      // unit kind id of a unit button; empty on the others
    std::string caption; // the caption text
    std::string icon;    // sprite name of the kind icon; empty for none

    bool operator==(const ScreenButtonTexts&) const = default;
};

// The title and the button caption of a window.
struct ScreenWindowTexts {
    std::string title;
    std::string button;

    bool operator==(const ScreenWindowTexts&) const = default;
};

// The authored texts and pictures of the screen (assets/screen.json). A section that is
// missing or damaged keeps its default, logged; the unit buttons are built in the
// order listed here.
struct ScreenConfig {
    std::vector<ScreenButtonTexts> unitButtons{{"1", "Woodcutter", "icon_woodcutter"},
                                               {"2", "Miner", "icon_miner"},
                                               {"3", "Fighter", "icon_fighter"},
                                               {"4", "Gunner", "icon_gunner"}};
    ScreenButtonTexts nextBoatButton{"", "New boat", "icon_boat"};
    ScreenButtonTexts upgradeButton{"", "More deck", "icon_deck"};
    ScreenButtonTexts startButton{"", "Start", ""};
    std::string moneyIcon = "icon_coin"; // sprite beside every price
    // Shown on the next-boat button by the current boat level, the last for every later
    // boat; at least three.
    std::vector<std::string> nextBoatPictures{"unlock_miner", "unlock_fighter", "unlock_gunner"};
    ScreenWindowTexts levelCompleteWindow{"Level complete", "Continue"};
    ScreenWindowTexts restartWindow{"Your crew is gone", "Restart"};

    static constexpr size_t MIN_NEXT_BOAT_PICTURES = 3;

    static ScreenConfig Parse(std::string_view text, std::string_view what);
    // Parse of the packaged text resource; the defaults (logged) when it is missing.
    static ScreenConfig Load(std::string_view resourceName);
};

} // namespace dh
