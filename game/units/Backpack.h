#pragma once

#include "game/island/ResurceItem.h"

#include <utility>
#include <vector>

namespace dh {

// What a unit carries: a capacity in pieces and the loads harvested so far, in order.
class Backpack {
public:
    explicit Backpack(int maxSize) : maxSizeBacPack(maxSize) {}

    const std::vector<ResurceItem>& ResurceItems() const { return resurceItems; }
    void SetResurceItems(std::vector<ResurceItem> items) { resurceItems = std::move(items); }
    int MaxCount() const { return maxSizeBacPack; }

private:
    int maxSizeBacPack;                    // capacity, pieces, >= 0
    std::vector<ResurceItem> resurceItems; // the loads in the order they were added
};

} // namespace dh
