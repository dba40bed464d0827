#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

#include <string>

namespace dh {

// The level-complete window as a reward: what the island's trees and rocks paid, what
// the crew left on deck sells for, the total counting up from 0 with a burst of coins,
// and what comes next (miners after the first level, else a bigger boat while there is
// one). It reads the island and the board as the window opens, before the sale.
class LevelCompleteReward : public Component {
public:
    static constexpr float COUNT_SECONDS = 1.0f; // the total's count-up
    static constexpr int COINS = 12;             // in the burst
    static constexpr float BURST_SECONDS = 0.9f;

    Ref<Text> islandLine;
    Ref<Text> saleLine;
    Ref<Text> totalLine;
    Ref<Text> nextLine;
    std::string islandFormat; // "Island": followed by the amount
    std::string saleFormat;
    std::string totalFormat;
    std::string nextFormat; // "{0}": what unlocks
    std::string nextMiner;
    std::string nextBoat;
    std::string coinSprite;

    void OnEnable() override;
    void OnUpdate() override;

    int IslandPay() const { return islandPay; }
    int SalePay() const { return salePay; }

private:
    void Burst();

    int islandPay = 0;
    int salePay = 0;
    float counted = 0.0f; // seconds of the count-up run
};

} // namespace dh
