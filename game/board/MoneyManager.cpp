/*
 * Holds a money balance that sales, purchases and the amount loaded at start-up change, each as
 * one sum passed to SetTotalMoney. A backpack is priced first, and a failed pricing leaves the
 * balance alone. The counter follows through a tween, so moneyToVisual may lag behind totalMoney,
 * which is what the buying checks compare.
 */
#include "game/board/MoneyManager.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/board/MergeData.h"
#include "game/flow/SaveKeys.h"
#include "game/units/Backpack.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace dh {

namespace {

constexpr std::string_view TAG = "money";

// The balance stays within 32 bits: a sum beyond that (only a damaged "Money" key can
// get near it) stops at the limit instead of wrapping round.
int ClampedSum(int64_t sum) {
    // The sum arrives in 64 bits, so 2147483000 + 1000 is still 2147484000 here and comes out as
    // 2147483647.
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

void MoneyManager::OnStart() {
    int stored = Prefs::GetInt(PREF_MONEY);
    // Nothing is offered that cannot be paid, so a balance stored below 0 comes from a
    // damaged file; the player starts from nothing rather than in debt.
    if (stored < 0) {
        LogTagged(TAG, "stored balance " + std::to_string(stored) + " is negative; starting from 0");
        stored = 0;
    }
    // The stored amount is added to the balance in memory, so this must run once: a second run
    // after loading 200 would give 400.
    SetTotalMoney(ClampedSum(int64_t{TotalMoney()} + stored));
}

void MoneyManager::SellBackback(const Backpack& backpack) {
    // One unpriced item voids the whole sale, while an empty backpack is worth 0 and still goes
    // through the setter.
    if (std::optional<int> value = Value(backpack))
        SetTotalMoney(ClampedSum(int64_t{TotalMoney()} + *value));
}

int MoneyManager::GetBackbackPrice(const Backpack& backpack) const {
    return Value(backpack).value_or(0);
}

void MoneyManager::Sell(int price) {
    SetTotalMoney(ClampedSum(int64_t{TotalMoney()} + price));
}

bool MoneyManager::CanBuyAnithing() const {
    const MergeData* catalogue = MergeData::instance;
    if (!catalogue)
        return false;
    std::optional<int> cheapest;
    for (std::string_view kind : {"1", "2", "3"}) {
        const UnitParamsData* params = catalogue->GetUnitParamsData(kind, 0);
        if (!params)
            return false;
        // The first round compares a price with itself: prices 30, 20, 50 give 30, 20, 20, so a
        // balance of 20 is enough.
        cheapest = std::min(cheapest.value_or(params->price), params->price);
    }
    return totalMoney >= *cheapest;
}

bool MoneyManager::TryBuy(int price) {
    if (totalMoney < price)
        return false;
    SetTotalMoney(ClampedSum(int64_t{TotalMoney()} - price));
    return true;
}

void MoneyManager::Buy(int price) {
    SetTotalMoney(ClampedSum(int64_t{TotalMoney()} - price));
}

void MoneyManager::SaveMoney() const {
    Prefs::SetInt(PREF_MONEY, totalMoney);
}

void MoneyManager::SetTotalMoney(int value) {
    totalMoney = value;
    SetText();
    // Listeners already read the new balance; if one changes it again, the save below still writes
    // the latest value, as it reads the field.
    onMoneyChange.Invoke();
    SaveMoney();
}

void MoneyManager::SetText() {
    // Two runs would both write moneyToVisual, so the old one ends first. The next starts from the
    // number shown: stopped at 140 with a balance of 300, it counts from 140 to 300.
    tween.Kill();
    tween = GetScene()
                .System<Tweens>()
                .To<int>([this] { return moneyToVisual; },
                         [this](int shown) {
                             moneyToVisual = shown;
                             if (moneyText)
                                 moneyText->SetText(std::to_string(moneyToVisual));
                         },
                         totalMoney, COUNTER_SECONDS)
                .SetEase(Ease::Linear)
                .OnComplete([this] {
                    if (moneyText)
                        moneyText->SetText(std::to_string(totalMoney));
                })
                .LinkTo(*this);
}

std::optional<int> MoneyManager::Value(const Backpack& backpack) const {
    if (!resurceData) {
        LogTagged(TAG, "no price list to value a backpack with");
        return std::nullopt;
    }
    int64_t sum = 0;
    for (const ResurceItem& item : backpack.ResurceItems()) {
        std::optional<int> price = resurceData->GetPrice(item.id);
        if (!price)
            return std::nullopt;
        sum += *price;
    }
    return ClampedSum(sum);
}

} // namespace dh
