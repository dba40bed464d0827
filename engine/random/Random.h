#pragma once

#include <cstdint>

namespace dh {

// The one engine-wide generator. Play seeds it from the clock; tests and tools
// seed it so that runs repeat.
class Random {
public:
    static void Seed(uint64_t seed);
    static void SeedFromClock();

    // Uniform float in [a, b], both ends included.
    static float Range(float a, float b);
    // Uniform integer in [a, b), the upper end excluded; b <= a returns a.
    static int Range(int a, int b);
    // Uniform float in [0, 1], both ends included.
    static float Value();
};

} // namespace dh
