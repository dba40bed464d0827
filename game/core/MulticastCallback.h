#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace dh {

// An ordered list of parameterless callbacks, fired in the order they were added.
class MulticastCallback {
public:
    void Add(std::function<void()> callback) {
        if (callback)
            callbacks.push_back(std::move(callback));
    }

    // Calls every callback added before the firing began. A callback may add more or
    // free the owner of this list, so the firing walks its own copy: on the stack for a
    // short list, so that a steady game fires without allocating.
    void Fire() const {
        if (callbacks.size() > SHORT) {
            std::vector<std::function<void()>> snapshot = callbacks;
            for (const auto& callback : snapshot)
                callback();
            return;
        }
        std::array<std::function<void()>, SHORT> snapshot;
        const size_t count = callbacks.size();
        std::copy(callbacks.begin(), callbacks.end(), snapshot.begin());
        for (size_t i = 0; i < count; ++i)
            snapshot[i]();
    }
    // Drops every callback; the list keeps its room.
    void Clear() { callbacks.clear(); }

private:
    static constexpr size_t SHORT = 4;

    std::vector<std::function<void()>> callbacks;
};

} // namespace dh
