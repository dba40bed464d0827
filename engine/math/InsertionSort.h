#pragma once

#include <iterator>
#include <utility>

namespace dh {

// Sorts [first, last) by `less`, keeping equal elements in their order, without the
// buffer from the heap that std::stable_sort takes. Quadratic at worst: for the short,
// nearly sorted lists a frame sorts.
template <class It, class Less> void InsertionSort(It first, It last, Less less) {
    if (first == last)
        return;
    for (It i = std::next(first); i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        for (; j != first && less(value, *std::prev(j)); --j)
            *j = std::move(*std::prev(j));
        *j = std::move(value);
    }
}

} // namespace dh
