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

// The screen's own lines; "{0}" and "{1}" stand for the figures filled in.
struct ScreenTexts {
    std::string level = "Level {0}";            // the level number, counted from 1
    std::string islandLeft = "{0} of {1} left"; // trees and rocks standing, of all the island's
    std::string boardFull = "Board full";       // on a unit button while no cell is free
    std::string tutorialStart = "Tap Start to send your woodcutter ashore";
    std::string tutorialBuy = "Buy a second woodcutter";
    std::string tutorialMerge = "Drag one woodcutter onto the other";
    std::string tutorialAgain = "Tap Start to harvest again";
    std::string islandPay = "Island"; // the level-complete window's lines
    std::string salePay = "Crew sold";
    std::string total = "Total";
    std::string unlocksNext = "Next: {0}"; // what the coming levels bring
    std::string unlockMiner = "Miners";
    std::string unlockBoat = "A bigger boat";

    bool operator==(const ScreenTexts&) const = default;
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
    ScreenTexts texts;

    static constexpr size_t MIN_NEXT_BOAT_PICTURES = 3;

    static ScreenConfig Parse(std::string_view text, std::string_view what);
    // Parse of the packaged text resource; the defaults (logged) when it is missing.
    static ScreenConfig Load(std::string_view resourceName);
};

} // namespace dh
