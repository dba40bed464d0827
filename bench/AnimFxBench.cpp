/*
 * Times scene steps under two loads, animated rigs and looping particle emitters. Each benchmark
 * builds its scene before the timed loop, then advances that same scene by 1/60 s per iteration,
 * so state carries over from one iteration to the next. Throughput is reported in units or in
 * particles.
 */
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace dh {
namespace {

// Counts events so that the dispatch is not optimised away.
class ChopCounter : public Component {
public:
    int chops = 0;
    void OnAnimationEvent(std::string_view) override { ++chops; }
};

// Both states loop and each leaves only on the other's trigger, so a unit once set chopping keeps
// chopping and raises its event on every cycle.
std::shared_ptr<const AnimatorController> UnitController() {
    AnimatorControllerDef def;
    def.states = {{"run", {"run", 0.5f, true, {}, PoseKind::Walk}, 1.0f, "SpeedRun"},
                  {"chop", {"chop", 1.0f, true, {{"Chop", 0.7f, true}}, PoseKind::Chop}, 1.0f, "SpeedChop"}};
    def.transitions = {{{"run"}, "chop", "Chop", {}}, {{"chop"}, "run", "Run", {}}};
    def.triggers = {"Run", "Chop"};
    def.floats = {{"SpeedRun", 1.0f}, {"SpeedChop", 1.0f}};
    return AnimatorController::Create(std::move(def));
}

// One frame of a run: units with a six-joint rig, half of them chopping.
void BM_AnimatorsStep(benchmark::State& state) {
    Scene scene;
    auto controller = UnitController();
    int units = static_cast<int>(state.range(0));
    for (int i = 0; i < units; ++i) {
        SceneNode& model = scene.CreateNode("model");
        for (const char* joint : {"Body", "LeftArm", "RightArm", "LeftLeg", "RightLeg"})
            model.CreateChild(joint);
        model.FindChild("RightArm")->CreateChild("Tool");
        Animator& a = model.AddComponent<Animator>();
        a.SetController(controller);
        model.AddComponent<ChopCounter>();
        // Even indices chop: 8 of 16 units, the others staying in the run state.
        if (i % 2 == 0)
            a.SetTrigger("Chop");
    }
    for (auto _ : state)
        scene.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * units);
}
BENCHMARK(BM_AnimatorsStep)->Arg(16)->Arg(64);

// One frame of effects: looping emitters each holding about `range` live particles.
void BM_ParticlesStep(benchmark::State& state) {
    Random::Seed(1);
    Scene scene;
    int perSystem = static_cast<int>(state.range(0));
    constexpr int SYSTEMS = 8;
    for (int i = 0; i < SYSTEMS; ++i) {
        ParticleSystem& ps = scene.CreateNode("fx").AddComponent<ParticleSystem>();
        // Live count is rate times lifetime: 50 per second for exactly 1 s holds about 50. The cap
        // of twice that leaves room, so it does not limit the load.
        ps.startLifetime = {1.0f, 1.0f};
        ps.rateOverTime = static_cast<float>(perSystem);
        ps.maxParticles = perSystem * 2;
        ps.gravity = 9.8f;
        ps.shape = {ParticleShape::Kind::Sphere, 0.5f, 0.0f};
    }
    // 120 steps are 2 s, twice the lifetime, so births and deaths balance before timing starts.
    for (int i = 0; i < 120; ++i)
        scene.Step(1.0f / 60.0f);
    for (auto _ : state)
        scene.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * SYSTEMS * perSystem);
}
BENCHMARK(BM_ParticlesStep)->Arg(50)->Arg(500);

} // namespace
} // namespace dh
