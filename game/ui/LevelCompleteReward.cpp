/*
 * Each time the component is enabled it works out both payments afresh, fills the lines, restarts
 * the count and throws the coins; after that, updates only move the total. Nothing is credited
 * here: the sums are for display and for the two getters.
 */
#include "game/ui/LevelCompleteReward.h"

#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetTweens.h"
#include "game/board/MergeManager.h"
#include "game/board/MoneyManager.h"
#include "game/board/ResurceData.h"
#include "game/flow/LevelManager.h"
#include "game/island/Level.h"
#include "game/ui/ScreenLine.h"
#include "game/units/Unit.h"

#include <algorithm>
#include <cmath>

namespace dh {

namespace {

// Gives, for example, "Island  +120". The plus sign is fixed, so the amount is expected not to be
// negative.
std::string Amount(const std::string& label, int amount) {
    return std::string(label).append("  +").append(std::to_string(amount));
}

} // namespace

void LevelCompleteReward::OnEnable() {
    islandPay = 0;
    salePay = 0;
    const MoneyManager* money = MoneyManager::Instance();
    // Takes each resource's full stock, whatever is left of it, times the price for its ID: a
    // stock of 10 at price 3 adds 30. A negative stock or a missing price adds 0.
    if (const Level* island = Level::Instance(); island && money && money->resurceData)
        for (const Ref<Resurce>& resource : island->Resurses())
            if (resource)
                islandPay += std::max(resource->countResuceTotal, 0) *
                             money->resurceData->GetPrice(resource->ID()).value_or(0);
    const MergeManager* board = MergeManager::Instance();
    // Halves unit by unit, as FinishUnitSellPanel does, so that the figures agree: two units
    // priced 25 give 12 + 12 = 24, while half of their sum would be 25.
    if (board)
        for (const Unit* unit : board->GetAllUnits())
            if (unit->unitParamsData)
                salePay += unit->unitParamsData->price / 2;
    if (islandLine)
        islandLine->SetText(Amount(islandFormat, islandPay));
    if (saleLine)
        saleLine->SetText(Amount(saleFormat, salePay));
    std::string next;
    // Levels count from 0, so this is the first one, and its hint wins over the boat's. If neither
    // applies, `next` stays empty and the line is hidden.
    if (const LevelManager* levels = LevelManager::Instance(); levels && levels->currentLevel == 0)
        next = nextMiner;
    else if (board && board->HaveNextBoat())
        next = nextBoat;
    if (nextLine) {
        nextLine->Node().SetActive(!next.empty());
        nextLine->SetText(FillLine(nextFormat, {next}));
    }
    // Reset before the direct call to OnUpdate, so the total shows the start of the new count at
    // once instead of text left from before.
    counted = 0.0f;
    OnUpdate();
    Burst();
}

void LevelCompleteReward::OnUpdate() {
    // Tests the time before this frame is added, so the frame that crosses the end still writes,
    // with t capped at 1, and lands on the exact sum. From 0.99 s a frame of 0.02 s gives 1.01 s:
    // the full total is shown, and the next call returns here.
    if (!totalLine || counted > COUNT_SECONDS)
        return;
    counted += GetScene().Clock().deltaTime;
    const float t = std::min(counted / COUNT_SECONDS, 1.0f);
    totalLine->SetText(
        Amount(totalFormat, static_cast<int>(std::lround(t * static_cast<float>(islandPay + salePay)))));
}

void LevelCompleteReward::Burst() {
    if (!totalLine || coinSprite.empty())
        return;
    SceneNode* parent = totalLine->Node().Parent();
    const RectTransform* at = totalLine->Node().GetComponent<RectTransform>();
    if (!parent || !at)
        return;
    Tweens& tweens = GetScene().System<Tweens>();
    for (int i = 0; i < COINS; ++i) {
        // A sibling of the total that copies its lower anchor and anchored position, so the burst
        // is centred on the same coordinates.
        SceneNode& coin = parent->CreateChild("RewardCoin");
        RectTransform& rect = coin.AddComponent<RectTransform>();
        rect.SetAnchor(at->AnchorMin());
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta({64.0f, 64.0f});
        rect.SetAnchoredPosition(at->AnchoredPosition());
        Image& image = coin.AddComponent<Image>();
        image.SetSprite(coinSprite);
        // Coins fly over the window and must not catch taps meant for what lies under them.
        image.SetRaycastTarget(false);
        // An even ring, every other coin flying further; no draw on the game's generator,
        // so a seeded play repeats whether or not anyone watches the window.
        const float angle = (static_cast<float>(i) + 0.3f * static_cast<float>(i % 3)) * 6.2831853f / COINS;
        // Coin 1 flies 360 at 1.3 / 12 of a turn, or 39 degrees; coin 2 flies 240 at 78 degrees.
        const float reach = i % 2 ? 360.0f : 240.0f;
        AnchorPosTo(tweens, rect, at->AnchoredPosition() + Vec2{std::cos(angle), std::sin(angle)} * reach,
                    BURST_SECONDS)
            .SetEase(Ease::OutQuad);
        FadeTo(tweens, image, 0.0f, BURST_SECONDS);
    }
}

} // namespace dh
