/*
 * Hands out numbers from 0 upward; the atomic counter keeps them distinct across threads.
 */
#include "engine/scene/TypeSlot.h"

#include <atomic>

namespace dh {

size_t NextTypeSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace dh
