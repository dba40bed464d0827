// A board save as the frame sees it: the frame in which the board is saved, on the disk
// the data folder is on (the system's temp folder; TMPDIR moves it), with the writes
// landing before the frame returns or handed to the storage layer's writer thread.

#include "BusyRun.h"

#include "engine/scene/FixedStepRunner.h"
#include "engine/storage/WriteBatch.h"
#include "game/board/MergeManager.h"

#include <benchmark/benchmark.h>

namespace dh {
namespace {

// A component whose update saves the board, so that the save runs inside a frame.
class SavesBoard : public Component {
public:
    void OnUpdate() override {
        if (MergeManager* board = MergeManager::Instance())
            board->Save();
    }
};

void SaveFrames(benchmark::State& state, bool writerThread) {
    BusyRun run(BusyRun::Moment::MergePhase);
    run.Start();
    run.scene->CreateNode("SavesBoard").AddComponent<SavesBoard>();
    if (writerThread)
        WriteBatch::StartWriter();
    for (auto _ : state)
        run.scene->Step(FixedStepRunner::DEFAULT_STEP);
    if (writerThread)
        WriteBatch::StopWriter();
}

void BM_BoardSaveFrameInPlace(benchmark::State& state) {
    SaveFrames(state, false);
}
void BM_BoardSaveFrameWithWriter(benchmark::State& state) {
    SaveFrames(state, true);
}
// Without a save, for the difference.
void BM_MergePhaseFrameWithoutSave(benchmark::State& state) {
    BusyRun run(BusyRun::Moment::MergePhase);
    run.Start();
    for (auto _ : state)
        run.scene->Step(FixedStepRunner::DEFAULT_STEP);
}

BENCHMARK(BM_BoardSaveFrameInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoardSaveFrameWithWriter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MergePhaseFrameWithoutSave)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace dh
