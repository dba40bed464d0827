#pragma once

#include <filesystem>

namespace dh {

// Removes the temporary files that writes in `dir` left behind when their process died
// before renaming them into place: names of our own pattern ".NAME.PID.N.tmp" whose
// process is gone, or is this one (nothing of ours is being written at start-up).
// Other names, and the files of a writer still running, stay. Logged when any went.
void RemoveStaleTemporaryFiles(const std::filesystem::path& dir);

} // namespace dh
