#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace dh {

enum class WriteStepKind {
    Temporary, // a temporary file created and written
    Rename,    // a temporary file renamed over its target
    Remove,    // a file removed
    Append,    // lines appended to a LineFile
};

// Faults injected into the storage layer's writes, for tests: the write layer counts
// its steps (a temporary file written, a file renamed into place, a file removed, lines
// appended) and can be told to fail one of them, as a full disk would, or to stop at
// one, as if the app were killed there. Off unless a test turns it on.
class WriteFaults {
public:
    // Step `step` (counted from 1) and every later one do nothing, as if the process
    // had died there; a temporary file being written is left half written.
    static void StopAt(uint64_t step);
    // Step `step` fails as on a full disk; later steps run.
    static void FailAt(uint64_t step);
    // No fault, and the count starts again from 0.
    static void Clear();
    // Steps taken (or refused) since the last Clear.
    static uint64_t Steps();
    // True once a StopAt step has been reached.
    static bool Stopped();
    // Called before each step with its number, kind and file, while the disk holds what a
    // kill at that step would leave behind; none to stop watching.
    using Watcher = std::function<void(uint64_t step, WriteStepKind kind, const std::filesystem::path& file)>;
    static void Watch(Watcher watcher);
};

// What the write layer may do at its next step. Internal to engine/storage.
enum class WriteStep { Go, Fail, Stop };
WriteStep NextWriteStep(WriteStepKind kind, const std::filesystem::path& file);

} // namespace dh
