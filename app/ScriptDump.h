#pragma once

#include <filesystem>
#include <string>

namespace dh {

// Writes the state dump of a script's `dump NAME` (see WriteStateDump) into `folder`,
// the script's folder. NAME is resolved with every link on the way followed and must
// still lead inside the folder, and the file itself is opened without following a link,
// so that a script handed around cannot write elsewhere. Returns what went wrong, or an
// empty text.
std::string WriteDumpInside(const std::filesystem::path& folder, const std::string& name);

} // namespace dh
