#include "BusyRun.h"

#include "engine/platform/headless/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDraw.h"
#include "engine/scene/FixedStepRunner.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <ctime>

namespace dh {
namespace {

constexpr int W = BusyRun::WIDTH;
constexpr int H = BusyRun::HEIGHT;

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Report(benchmark::State& state, const BusyRun& run, const DrawList& last) {
    state.counters["units"] = run.units;
    state.counters["enemies"] = run.enemies;
    state.counters["meshes"] = static_cast<double>(last.meshes.size());
    state.counters["particles"] = static_cast<double>(last.particles.size());
    state.counters["overlay"] = static_cast<double>(last.overlay.size());
    size_t triangles = 0;
    for (const MeshDraw& d : last.meshes)
        triangles += d.mesh->TriangleCount();
    state.counters["mesh_triangles"] = static_cast<double>(triangles);
}

// The CPU side of a frame: the game's step and the draw list built from the scene.
void BM_BusyFrameCpu(benchmark::State& state) {
    BusyRun run;
    run.Start();
    DrawList last;
    for (auto _ : state) {
        run.KeepBusy(state);
        run.scene->Step(FixedStepRunner::DEFAULT_STEP);
        BuildSceneDraw(*run.scene, last);
        benchmark::DoNotOptimize(last.meshes.data());
        ++run.frames;
    }
    Report(state, run, last);
}
BENCHMARK(BM_BusyFrameCpu)->Unit(benchmark::kMillisecond);

// The whole frame offscreen at the desktop window's size, until the driver has drawn it
// (Mesa's llvmpipe without a GPU): wall time is the frame's total, CPU time this thread's
// (where llvmpipe runs the vertex programs and sets up the triangles), all_threads_cpu_ms
// the process's over the frame, fill included, which a machine shared with other work
// inflates far less than the wall time.
// Multisampled as pictures are, or as the window draws (without it on a CPU rasteriser).
void BusyFrameTotal(benchmark::State& state, OffscreenContext::Multisampling multisampling) {
    std::unique_ptr<OffscreenContext> gl = OffscreenContext::Create(W, H, multisampling);
    if (!gl) {
        state.SkipWithError("no offscreen OpenGL ES 3 (EGL surfaceless)");
        return;
    }
    std::unique_ptr<Renderer> renderer = Renderer::Create();
    BusyRun run;
    run.Start();
    DrawList last = BuildSceneDraw(*run.scene, renderer->Font());
    renderer->Render(last, W, H); // uploads and shader compilation out of the loop
    glFinish();
    double processMs = 0.0;
    for (auto _ : state) {
        run.KeepBusy(state);
        double begin = ProcessCpuMs();
        run.scene->Step(FixedStepRunner::DEFAULT_STEP);
        BuildSceneDraw(*run.scene, last, renderer->Font());
        renderer->Render(last, W, H);
        glFinish();
        processMs += ProcessCpuMs() - begin;
        ++run.frames;
    }
    Report(state, run, last);
    state.counters["all_threads_cpu_ms"] = processMs / static_cast<double>(state.iterations());
    state.SetLabel(gl->RendererName());
    run.scene.reset();
    renderer.reset();
}
void BM_BusyFrameTotal(benchmark::State& state) {
    BusyFrameTotal(state, OffscreenContext::Multisampling::Always);
}
void BM_BusyFrameTotalAsWindow(benchmark::State& state) {
    BusyFrameTotal(state, OffscreenContext::Multisampling::UnlessSoftware);
}
BENCHMARK(BM_BusyFrameTotal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BusyFrameTotalAsWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace dh
