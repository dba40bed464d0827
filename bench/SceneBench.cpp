#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <string>

namespace dh {
namespace {

constexpr int NODES = 1000;
constexpr float FRAME = 1.0f / 60.0f;

// Does a little work on its node every frame, as a game component would.
class Spinner : public Component {
public:
    void OnUpdate() override {
        SceneNode& n = Node();
        n.SetLocalRotation(n.LocalRotation() * Quat::Euler(0.0f, 90.0f * GetScene().Clock().deltaTime, 0.0f));
    }
};

void BuildNodes(Scene& scene) {
    for (int i = 0; i < NODES; ++i) {
        SceneNode& n = scene.CreateNode("node" + std::to_string(i));
        n.SetPosition({static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)});
        n.AddComponent<Spinner>();
    }
}

// One endless tween per node, of the kinds the game runs: moves, turns, jumps and shakes.
void StartTweens(Scene& scene) {
    Tweens& tweens = scene.System<Tweens>();
    int i = 0;
    for (const auto& root : scene.Roots()) {
        SceneNode& n = *root;
        Vec3 p = n.Position();
        switch (i++ % 4) {
        case 0:
            tweens.Move(n, p + Vec3{0, 0, 3}, 1.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
            break;
        case 1:
            tweens.MoveX(n, p.x - 2.0f, 1.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutSine);
            break;
        case 2:
            tweens.Jump(n, p + Vec3{1, 0, 1}, 2.0f, 1, 1.0f)
                .SetLoops(-1, LoopType::Yoyo)
                .SetEase(Ease::InSine);
            break;
        default:
            tweens.ShakePosition(n, 0.3f, {0.05f, 0, 0.05f}, 20, 90, false, true).SetLoops(-1);
            break;
        }
    }
}

void Frame(benchmark::State& state, bool withTweens) {
    Scene scene;
    BuildNodes(scene);
    if (withTweens)
        StartTweens(scene);
    scene.Step(FRAME); // start-up phases out of the way
    for (auto _ : state)
        scene.Step(FRAME);
    state.counters["tweens"] = withTweens ? scene.System<Tweens>().ActiveCount() : 0;
}

// A frame of 1,000 nodes with an updating component each.
void BM_SceneFrame(benchmark::State& state) {
    Frame(state, false);
}
// The same frame with 1,000 tweens running; the difference is what the tweens cost.
void BM_SceneFrameWithTweens(benchmark::State& state) {
    Frame(state, true);
}

BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneFrameWithTweens)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace dh
