#pragma once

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
    // free the owner of this list, so the firing walks its own copy.
    void Fire() const {
        std::vector<std::function<void()>> snapshot = callbacks;
        for (const auto& callback : snapshot)
            callback();
    }

private:
    std::vector<std::function<void()>> callbacks;
};

} // namespace dh
