#pragma once

#include "engine/storage/LineFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The steps of appending lines to a LineFile, for the write batches. Internal to
// engine/storage.
namespace dh {

// Where `lines` will go in `file`: its end, after setting a full file aside. When the
// file does not end in a line break (a line torn by a power loss), `lines` gets one in
// front, so that it stands alone. None (logged under the file's tag) when the file
// cannot take lines: the lines are then dropped.
std::optional<uint64_t> PrepareLineAppend(const std::filesystem::path& file, const LineFile& spec,
                                          std::string& lines);

// Puts `bytes` at `offset` of the file, dropping whatever follows it there, so that doing
// it again after a crash leaves the same file. A file found shorter than `offset` (lines
// lost to a power loss) gets them at its end. Not flushed: FlushAppendedFiles does that.
// False (logged under `logTag`) when they did not land.
bool WriteLinesAt(const std::filesystem::path& file, uint64_t offset, std::string_view bytes,
                  std::string_view logTag);

// Flushes to the disk every file WriteLinesAt wrote to since the last flush, with the
// folders of the files it made.
void FlushAppendedFiles();
// Seconds until the oldest unflushed lines are due for a flush (0 or less: now); none
// when every appended line is flushed.
std::optional<double> SecondsUntilAppendFlush();

// How long appended lines may wait for their flush.
inline constexpr double APPEND_FLUSH_SECONDS = 3.0;

} // namespace dh
