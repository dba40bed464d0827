#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace dh {

// The island placement tool's command line: loads a hand-made island file, lays a row of
// resource templates along a spline on one island, reshapes that spline from a stored
// pattern, and writes the file back in the form the game reads. Usage is in docs/tools.md.
// Every problem is reported on `err` and leaves the file untouched.
// Returns the process exit code: 0 on success, 1 on bad input or a failed write.
int RunPlaceCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace dh
