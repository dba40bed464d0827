#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The write-ahead record of a commit that replaces several files of the data folder at
// once. It is written whole (temporary file, flush, rename) before any of the files it
// names is touched and removed once all of them are in place, so a record found at
// start-up means a commit was cut short: replaying it finishes the commit. Internal to
// engine/storage.
namespace dh {

// The record's own name in the data folder.
inline constexpr std::string_view JOURNAL_FILE = "saves.journal";

struct JournalEntry {
    std::string name;                    // a plain file name in the data folder
    std::optional<std::string> contents; // none: the file is deleted
    // Set: `contents` are lines that go at this offset of the file (WriteLinesAt), the
    // bytes before it kept.
    std::optional<uint64_t> appendAt = std::nullopt;
    std::string logTag = {}; // of an append's log lines; not part of the record
};

std::string EncodeJournal(const std::vector<JournalEntry>& entries);
// None when the text is not a whole record of ours: torn, altered or not one at all.
std::optional<std::vector<JournalEntry>> DecodeJournal(std::string_view text);

// Writes or deletes each entry's file in `dir`, with one flush of the folder for them all,
// then, when all of them landed, appends the entries' lines; false (logged) when a write
// or deletion failed, and then no line is appended. Lines that cannot be appended are
// dropped (logged). With `flushLines` the appended lines are flushed to the disk too.
bool ApplyJournalEntries(const std::filesystem::path& dir, const std::vector<JournalEntry>& entries,
                         bool flushLines);

} // namespace dh
