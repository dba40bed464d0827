#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dh {

// The writes of one frame, landed together. While a scope is open, whole-file writes and
// deletions in the data folder and saves of the preference store are gathered in memory,
// and reads see them at once. The end of the outermost scope commits the batch, with the
// preferences if they changed since they were last written: a single file is replaced on
// its own; several go through a write-ahead record in the data folder first, which the
// next start-up replays when the app died half-way, so that a relaunch finds every file
// of the batch or none of them. A batch that fails to land stays pending: reads still see
// it and the next commit carries it along.
//
// By default a commit lands before it returns. With the writer thread started, the frame
// only hands the batch over and the thread makes it durable; batches still queued when
// the thread comes round are landed as one, which is the state after the later of them.
class WriteBatch {
public:
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    static bool IsOpen();
    // Adds the new contents of `file` (none: delete it) to the open batch.
    static void Stage(const std::filesystem::path& file, std::optional<std::string> contents);
    // For a write outside any scope: lands it as a batch of its own, behind whatever is
    // still pending. False (logged) when it did not land; with the writer thread running
    // it is only queued, and true.
    static bool WriteNow(const std::filesystem::path& file, std::optional<std::string> contents);
    // What a batch holds for `file` that may not be on disk yet: none when nothing does,
    // an empty inner value for a pending deletion.
    static std::optional<std::optional<std::string>> Pending(const std::filesystem::path& file);

    // The start-up of a data folder: finishes a commit that was cut short there and
    // forgets whatever was pending, which belonged to the previous folder or process.
    static void Recover(const std::filesystem::path& dataFolder);

    static void StartWriter();
    // Lands what is queued, then ends the thread; commits land in place again.
    static void StopWriter();
    // Returns once every batch committed so far has landed or failed.
    static void Drain();
};

} // namespace dh
