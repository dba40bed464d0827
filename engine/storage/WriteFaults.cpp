/*
 * Counts the write steps of the storage layer in one record shared by the whole process, and
 * answers for each whether it goes ahead, fails or stops. The setters store step numbers in that
 * record; NextWriteStep advances the count and compares it with them.
 */
#include "engine/storage/WriteFaults.h"

#include <mutex>

namespace dh {

namespace {

struct FaultState {
    std::mutex mutex;
    uint64_t steps = 0;
    uint64_t stopAt = 0;
    uint64_t failAt = 0;
    WriteFaults::Watcher watcher;
};

// Commits may run on the writer thread, so the count is shared under a lock.
FaultState& State() {
    static FaultState state;
    return state;
}

} // namespace

void WriteFaults::StopAt(uint64_t step) {
    FaultState& s = State();
    std::lock_guard lock(s.mutex);
    s.stopAt = step;
}

void WriteFaults::FailAt(uint64_t step) {
    FaultState& s = State();
    std::lock_guard lock(s.mutex);
    s.failAt = step;
}

void WriteFaults::Clear() {
    FaultState& s = State();
    std::lock_guard lock(s.mutex);
    // The watcher stays in place; it goes only when Watch is given an empty function.
    s.steps = 0;
    s.stopAt = 0;
    s.failAt = 0;
}

uint64_t WriteFaults::Steps() {
    FaultState& s = State();
    std::lock_guard lock(s.mutex);
    return s.steps;
}

bool WriteFaults::Stopped() {
    FaultState& s = State();
    std::lock_guard lock(s.mutex);
    return s.stopAt != 0 && s.steps >= s.stopAt;
}

void WriteFaults::Watch(Watcher watcher) {
    FaultState& s = State();
    std::lock_guard lock(s.mutex);
    s.watcher = std::move(watcher);
}

WriteStep NextWriteStep(WriteStepKind kind, const std::filesystem::path& file) {
    FaultState& s = State();
    std::unique_lock lock(s.mutex);
    if (s.watcher) {
        // The watcher may ask for the count; it runs without the lock.
        WriteFaults::Watcher watcher = s.watcher;
        const uint64_t next = s.steps + 1;
        lock.unlock();
        watcher(next, kind, file);
        lock.lock();
    }
    ++s.steps;
    // Tested before the failure, so Stop wins when both name the same step. StopAt(3) lets steps 1
    // and 2 go and refuses 3, 4 and so on.
    if (s.stopAt != 0 && s.steps >= s.stopAt)
        return WriteStep::Stop;
    if (s.steps == s.failAt)
        return WriteStep::Fail;
    return WriteStep::Go;
}

} // namespace dh
