#pragma once

#include "game/island/ResurceItem.h"

#include <functional>
#include <vector>

namespace dh {

// What a unit carries: a capacity in pieces and the loads harvested so far, in order, with
// a notification after every change. The caller keeps the load within the capacity by
// asking AvailableCount before it adds.
class Backpack {
public:
    explicit Backpack(int maxSizeBacPack);

    const std::vector<ResurceItem>& ResurceItems() const { return resurceItems; }
    void SetResurceItems(std::vector<ResurceItem> items);

    // How many of `countAdded` pieces fit: none when the backpack is full (or over-full),
    // else the smaller of the free space and `countAdded`.
    int AvailableCount(int countAdded) const;
    // Appends the load, whatever its size, then notifies.
    void AddResurceItem(ResurceItem resurceItem);
    // Empties the backpack, then notifies, also when it was empty.
    void ClearBackPack();
    bool HaveFreeSpace() const { return GetFreeSizeBackpack() > 0; }
    // The load: the pieces of every load together.
    int GetCountitems() const;
    int MaxCount() const { return maxSizeBacPack; }

private:
    int GetFreeSizeBackpack() const { return maxSizeBacPack - GetCountitems(); }
    void Notify() const;

    int maxSizeBacPack;                    // capacity, pieces
    std::vector<ResurceItem> resurceItems; // the loads in the order they were added

public:
    std::function<void()> onUpdate; // after every addition and every clearing; none until set
};

} // namespace dh
