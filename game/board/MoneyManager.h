#pragma once

#include "engine/event/CallbackList.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/board/ResurceData.h"
#include "game/core/SingletonMono.h"

#include <functional>
#include <optional>

namespace dh {

class Backpack;

// The player's one currency: the balance, its animated counter on screen, its
// preference key "Money" and the listeners told after every change. Everything that
// earns or spends money goes through here.
class MoneyManager : public SingletonMono<MoneyManager> {
public:
    using OnMoneyChange = std::function<void()>;

    static constexpr float COUNTER_SECONDS = 0.3f; // length of the counter animation

    const ResurceData* resurceData = nullptr; // prices of backpack contents, authored
    Ref<Text> moneyText;                      // the on-screen counter, authored
    // The balance, a signed 32-bit value that may go negative (Buy does not test it); 0
    // until the second start-up phase loads it.
    int totalMoney = 0;
    int moneyToVisual = 0;        // the value the counter shows while it runs
    CallbackList<> onMoneyChange; // told after every change, in the order added
    int moneyOnStartLevel = 0;    // authored; nothing reads it
    Tween tween;                  // the running counter animation, or none

    // Second start-up phase: the balance is loaded from "Money" through the setter, so
    // the counter counts up from 0 and "Money" is written back.
    void OnStart() override;

    // Adds the value of the backpack's load (as GetBackbackPrice) in one change; the
    // caller empties the backpack.
    void SellBackback(const Backpack& backpack);
    // One price of the item's kind per item, whatever its count.
    int GetBackbackPrice(const Backpack& backpack) const;
    void Sell(int price);
    bool CanBuy(int price) const { return totalMoney >= price; }
    // Whether the balance reaches the cheapest level-0 price of kinds "1" to "3".
    bool CanBuyAnithing() const;
    // False, changing nothing, when the balance is short.
    bool TryBuy(int price);
    // Subtracts without a test: callers check CanBuy first.
    void Buy(int price);
    // Writes the balance under "Money"; the store is flushed at the fixed flush points.
    void SaveMoney() const;
    void SetInvisibleMoney(int) {}

    CallbackList<>::Id AddOnMoneyChange(OnMoneyChange listener) {
        return onMoneyChange.Add(std::move(listener));
    }
    bool RemoveOnMoneyChange(CallbackList<>::Id listener) { return onMoneyChange.Remove(listener); }

private:
    int TotalMoney() const { return totalMoney; }
    // Every write of the balance: store it, restart the counter, tell the listeners, save.
    void SetTotalMoney(int value);
    void SetText();
    // None (logged by the price list) when an item's kind has no price.
    std::optional<int> Value(const Backpack& backpack) const;
};

} // namespace dh
