#pragma once

#include <cstddef>

namespace dh {

// A small number per type, handed out on first use and the same for the whole process,
// so that what is kept per type can be found by index: a lookup keyed by the type
// itself compares type names, character by character, at every step.
size_t NextTypeSlot();

template <class T> size_t TypeSlot() {
    static const size_t slot = NextTypeSlot();
    return slot;
}

} // namespace dh
