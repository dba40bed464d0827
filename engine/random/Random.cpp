/*
 * Draws each value from one shared 64-bit Mersenne Twister with a fixed default seed, so unseeded
 * runs repeat, and every draw, float or integer, advances the same sequence.
 */
#include "engine/random/Random.h"

#include <chrono>
#include <random>

namespace dh {

namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 gen{0x5eedu};
    return gen;
}

} // namespace

void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
}

void Random::SeedFromClock() {
    Seed(static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
    uint64_t bits = Generator()() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

int Random::Range(int a, int b) {
    if (b <= a)
        return a;
    // Widened before subtracting, since b - a can exceed int: -2000000000 to 2000000000 spans
    // 4000000000.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(Generator()() % span));
}

} // namespace dh
