#include "game/units/Backpack.h"

#include <algorithm>
#include <utility>

namespace dh {

Backpack::Backpack(int maxSizeBacPack_) : maxSizeBacPack(maxSizeBacPack_) {}

void Backpack::SetResurceItems(std::vector<ResurceItem> items) {
    resurceItems = std::move(items);
}

int Backpack::AvailableCount(int countAdded) const {
    int free = GetFreeSizeBackpack();
    if (free <= 0)
        return 0;
    // A negative request fits nothing rather than shrinking the load.
    return std::clamp(countAdded, 0, free);
}

void Backpack::AddResurceItem(ResurceItem resurceItem) {
    resurceItems.push_back(std::move(resurceItem));
    Notify();
}

void Backpack::ClearBackPack() {
    resurceItems.clear();
    Notify();
}

int Backpack::GetCountitems() const {
    int load = 0;
    for (const ResurceItem& item : resurceItems)
        load += item.count;
    return load;
}

void Backpack::Notify() const {
    // The listener may replace itself while it runs.
    if (std::function<void()> listener = onUpdate)
        listener();
}

} // namespace dh
