#pragma once

#include "engine/storage/LineFile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace dh {

// What a batch does to one file.
struct FileChange {
    // The file's new contents; none: the file is deleted.
    std::optional<std::string> contents;
    // Set: `contents` are whole lines added at the end of this file, not its contents.
    std::optional<LineFile> lines;
};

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
// Lines added to a LineFile land last, once the other files of their batch are in place,
// and are not flushed to the disk each time: a batch of several files flushes them
// before its record goes, and otherwise they wait for Drain, StopWriter or a commit
// made APPEND_FLUSH_SECONDS after them (the writer thread does not wait for a commit).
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
    // Adds the change of `file` to the open batch.
    static void Stage(const std::filesystem::path& file, FileChange change);
    // For a write outside any scope: lands it as a batch of its own, behind whatever is
    // still pending. False (logged) when it did not land; with the writer thread running
    // it is only queued, and true.
    static bool WriteNow(const std::filesystem::path& file, FileChange change);
    // What a batch holds for `file` that may not be on disk yet: none when nothing does,
    // an empty inner value for a pending deletion.
    static std::optional<std::optional<std::string>> Pending(const std::filesystem::path& file);

    // The start-up of a data folder: finishes a commit that was cut short there and
    // forgets whatever was pending, which belonged to the previous folder or process.
    static void Recover(const std::filesystem::path& dataFolder);

    static void StartWriter();
    // The writer thread for as long as it lives, stopped (everything landed and flushed)
    // at its end.
    class Writer {
    public:
        Writer() { StartWriter(); }
        ~Writer() { StopWriter(); }
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;
    };
    // Lands what is queued and flushes appended lines, then ends the thread; commits land
    // in place again.
    static void StopWriter();
    // Returns once every batch committed so far has landed or failed, and the lines
    // appended so far are flushed to the disk: the app may be killed without a word next.
    static void Drain();
};

} // namespace dh
