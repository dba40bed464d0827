#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dh {

// Writes the state dump of a script's `dump NAME` (see WriteStateDump) at PathInside
// `folder`, the script's folder, so that a script handed around cannot write elsewhere.
// Returns what went wrong, or an empty text.
std::string WriteDumpInside(const std::filesystem::path& folder, const std::string& name);

// Where a script's output file NAME (a dump, a picture) lands in `folder`, with every link
// on the way followed; none, with the reason in `error`, when that is outside the folder
// or NAME itself is a link.
std::optional<std::filesystem::path> PathInside(const std::filesystem::path& folder, const std::string& name,
                                                std::string& error);

} // namespace dh
