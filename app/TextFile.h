#pragma once

#include <filesystem>
#include <string_view>

namespace dh {

// Writes `text` as the whole of `file` (a report or a dump for a reader, not a save: no
// temporary file, no flush to the disk). False when the file cannot be opened or written.
// The C library's files rather than streams: the web build runs the autoplay too, and
// the stream library would be a tenth of the page's download.
bool WriteTextFile(const std::filesystem::path& file, std::string_view text);

} // namespace dh
