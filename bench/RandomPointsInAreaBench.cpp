#include "engine/random/Random.h"
#include "game/core/RandomPointsInArea.h"

#include <benchmark/benchmark.h>

namespace dh {
namespace {

// Poisson-disk sampling of ever larger regions at the island's radius: time per call
// should grow with the number of points (the region's area), not with its square.
void BM_GeneratePoints(benchmark::State& state) {
    float side = static_cast<float>(state.range(0));
    Random::Seed(1);
    size_t points = 0;
    for (auto _ : state) {
        std::vector<Vec2> result = RandomPointsInArea::GeneratePoints(2.0f, {side, side * 1.6f}, 30);
        points = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["points"] = static_cast<double>(points);
    state.SetComplexityN(static_cast<int64_t>(points));
}
BENCHMARK(BM_GeneratePoints)->RangeMultiplier(2)->Range(16, 256)->Complexity(benchmark::oN);

} // namespace
} // namespace dh
