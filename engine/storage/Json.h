#pragma once

#include "engine/storage/JsonFwd.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace dh {

// Limits on what ParseJson accepts, far above anything our own files hold, so that a
// hostile file cannot stall or crash the reader. Copying, comparing or writing a value
// recurses once per nesting level, which would overflow the stack on a deep file; and
// an ordered object finds its keys by a linear search, so inserting members costs the
// square of their count.
constexpr int MAX_JSON_DEPTH = 64;
constexpr int MAX_JSON_OBJECT_MEMBERS = 1000; // per object
constexpr int MAX_JSON_MEMBERS = 100000;      // over the whole text

// Parses without exceptions. On failure logs "[storage] <what>: <reason>" and returns none.
std::optional<Json> ParseJson(std::string_view text, std::string_view what);

// Compact JSON (no whitespace between tokens). Never throws: invalid UTF-8 in a
// string is written as U+FFFD.
std::string DumpJson(const Json& value);

// The value as an int: an integer, or a float with an integral value, within int's range.
bool AsInt(const Json& value, int& out);

// Typed field readers. Each returns false and leaves `out` alone when `obj` is not
// an object, the key is absent or the value has another type.
// As AsInt.
bool ReadInt(const Json& obj, std::string_view key, int& out);
// Any JSON number within float's range.
bool ReadFloat(const Json& obj, std::string_view key, float& out);
bool ReadString(const Json& obj, std::string_view key, std::string& out);
bool ReadBool(const Json& obj, std::string_view key, bool& out);

} // namespace dh
