/*
 * Times a physics step and two kinds of ray query over scenes filled with randomly placed
 * colliders. Each benchmark takes its collider count from the argument, fills its scene before the
 * timed loop and then calls the physics directly. The scene itself is never stepped, so the loop
 * measures the physics call without other scene work.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace dh {
namespace {

// A play-sized island, 15 x 25: a quarter of the colliders are trigger volumes (trees,
// rocks, the boat), the rest are units' capsules and the deck's cell boxes.
void Populate(Scene& scene, int count) {
    // The fixed seed gives the same layout on every run, so timings for one count stay comparable.
    Random::Seed(7);
    for (int i = 0; i < count; ++i) {
        SceneNode& n = scene.CreateNode("thing");
        n.SetPosition({Random::Range(-7.5f, 7.5f), 0.5f, Random::Range(-12.5f, 12.5f)});
        n.SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
        if (i % 4 == 0) {
            auto& s = n.AddComponent<SphereCollider>();
            s.radius = 1.0f;
            s.isTrigger = true;
        } else if (i % 4 == 1) {
            n.AddComponent<BoxCollider>().size = {1, 0.1f, 1};
        } else {
            n.AddComponent<CapsuleCollider>().radius = 0.3f;
        }
    }
}

void BM_TriggerStep(benchmark::State& state) {
    Scene scene;
    Populate(scene, static_cast<int>(state.range(0)));
    Physics& physics = scene.System<Physics>();
    for (auto _ : state)
        physics.Step(1.0f / 60.0f);
    // Counts each collider once per step, so the reported rate is colliders per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriggerStep)->Arg(50)->Arg(200)->Arg(800);

Ray DownwardRay(int i) {
    // The two remainders repeat together after 75 rays, so the rays cycle through 75 grid points:
    // ray 16 starts at x = -6.5, z = 3.5.
    return Ray({-7.5f + static_cast<float>(i % 15), 10.0f, -12.5f + static_cast<float>(i % 25)}, {0, -1, 0});
}

void BM_Raycast(benchmark::State& state) {
    Scene scene;
    Populate(scene, static_cast<int>(state.range(0)));
    Physics& physics = scene.System<Physics>();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(physics.Raycast(DownwardRay(i++), 100));
}
BENCHMARK(BM_Raycast)->Arg(200);

void BM_RaycastAll(benchmark::State& state) {
    Scene scene;
    Populate(scene, static_cast<int>(state.range(0)));
    Physics& physics = scene.System<Physics>();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(physics.RaycastAll(DownwardRay(i++), 100));
}
BENCHMARK(BM_RaycastAll)->Arg(200);

} // namespace
} // namespace dh
