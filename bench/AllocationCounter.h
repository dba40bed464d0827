#pragma once

#include <cstdint>

namespace dh {

// Heap allocations made through operator new by this process so far. The benchmark
// binary replaces the global operator new to count them; nothing else links it.
uint64_t HeapAllocations();

} // namespace dh
