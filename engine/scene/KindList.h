#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"

#include <algorithm>
#include <vector>

namespace dh {

// The scene's live components of one kind (a class and the classes derived from it), in
// the order they were added, for the systems that visit every one of them each frame.
class KindListBase {
public:
    virtual ~KindListBase() = default;
    virtual void Offer(Component& c) = 0;
    virtual void Drop(const Component& c) = 0;
    virtual void Clear() = 0;
};

template <class T> class KindList final : public KindListBase {
public:
    const std::vector<T*>& Items() const { return items; }
    void Offer(Component& c) override {
        if (T* t = ComponentCast<T>(&c))
            items.push_back(t);
    }
    void Drop(const Component& c) override {
        auto it = std::find(items.begin(), items.end(), ComponentCast<T>(&c));
        if (it != items.end())
            items.erase(it);
    }
    void Clear() override { items.clear(); }

private:
    std::vector<T*> items;
};

} // namespace dh
