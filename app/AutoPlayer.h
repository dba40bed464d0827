#pragma once

#include <map>
#include <set>
#include <string>

namespace dh {

class PlayerHand;

// The autoplay's judgement in the merge phase. It looks at what a player sees (the
// board, the island's trees, rocks and enemies, the money and the buttons) and acts only
// through the hand: drags of units between cells and taps on visible, clickable buttons.
//
// Its policy is a sensible player's: merge equal units; buy workers of the kinds whose
// resources the island still holds more of than the crew carries home in a few runs; keep
// one soldier more than the enemies on the island (and try each soldier kind once when
// it first comes on offer); open a cell or buy the next boat when the board is full and
// a unit is wanted, or when money is left over; then press start. On a first play the
// tutorial shows one button at a time, and the same policy follows it.
class AutoPlayer {
public:
    static constexpr int REACTION_FRAMES =
        20; // a player's look at a merge phase that just opened, before the first tap
    static constexpr int SETTLE_FRAMES =
        15; // after each action: the glide onto a cell, the save, the buttons' check
    static constexpr int MAX_ACTIONS = 60; // actions in one merge phase before it presses start regardless
    static constexpr int WAIT_FOR_START =
        300; // frames it waits for a start button when nothing else is to do
    static constexpr int PLANNED_RUNS =
        3; // the crew grows until it carries the island home in this many runs
    static constexpr int SOLDIERS_TO_TRY_ONE =
        2; // a new soldier kind is tried in a pair: two soldiers meet one enemy
    static constexpr int CREW_RESERVES =
        3; // crews' worth of money kept back from the deck: this island's and the next ones'

    explicit AutoPlayer(PlayerHand& hand);

    // Plays the open merge phase to its end. Empty once start was pressed; otherwise why
    // the bot could not go on (no start button and nothing to do).
    std::string PlayMergePhase();

    // Units bought so far, by kind ("1" to "4").
    const std::map<std::string, int>& Bought() const { return bought; }

private:
    // One step of the policy; false when there is nothing it wants to do now.
    bool Act();
    bool MergeEqualUnits();
    bool AnythingToBuy() const; // a buy, cell or boat button that can be pressed
    bool BuyUnit(const std::string& id);
    bool BuyOfferedUnit(); // the first unit kind whose buy button can be pressed
    // Opens the next cell, or buys the next boat once every cell is open, if its price is
    // within `spare`.
    bool InvestInTheDeck(int spare);
    bool Press(const char* button);
    // The merge window's buttons on screen, for a message.
    std::string ShownButtons() const;

    PlayerHand& hand;
    std::map<std::string, int> bought;
    std::set<std::pair<int, int>> refusedMerges; // cell pairs the board would not merge this phase
};

} // namespace dh
