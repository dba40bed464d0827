#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dh {

// An authored line with its figures filled in: "{0}" is the first value, "{1}" the
// second, and so on; a slot without a value stays as written.
std::string FillLine(std::string_view pattern, const std::vector<std::string>& values);

} // namespace dh
