#include "engine/platform/headless/OffscreenContext.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/SampleScene.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

namespace dh {
namespace {

// One frame of the sample scene offscreen, until the driver has rasterised it (Mesa's
// llvmpipe on a machine without a GPU, which draws on threads of its own): the wall
// time is the frame's total, the CPU time the renderer's own share on this thread.
void BM_RenderSampleScene(benchmark::State& state) {
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::unique_ptr<OffscreenContext> gl = OffscreenContext::Create(w, h);
    if (!gl) {
        state.SkipWithError("no offscreen OpenGL ES 3 (EGL surfaceless)");
        return;
    }
    std::unique_ptr<Renderer> renderer = Renderer::Create();
    SampleScene scene = BuildSampleScene(w, h, 0.5f);
    renderer->Render(scene.list, w, h); // uploads and shader compilation out of the loop
    glFinish();
    for (auto _ : state) {
        renderer->Render(scene.list, w, h);
        glFinish();
    }
    glFinish();
    state.SetLabel(gl->RendererName());
    renderer.reset();
}

BENCHMARK(BM_RenderSampleScene)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_BuildRoundedBox(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeRoundedBox({2, 1, 3}, 0.3f, 3));
}
BENCHMARK(BM_BuildRoundedBox);

} // namespace
} // namespace dh
