#pragma once

#include <nlohmann/json_fwd.hpp>

namespace dh {

// The JSON value type by name alone, for headers that only pass values along: the whole
// library adds about a second of compiling to every file that includes it, so only the
// files that build or read values include Json.h.
// Ordered so that records are written with their keys in declared order.
using Json = nlohmann::ordered_json;

} // namespace dh
