#pragma once

#include "engine/storage/JsonFwd.h"

#include <cfloat>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// Reads the fields of one JSON object for the game's save records and data assets.
// An absent key leaves its field at the default the caller set; a key holding the
// wrong type or a value out of range is a fault. Only the first fault is kept: the
// caller drops the whole object with one log line, so a half-read object is never used.
class JsonFieldReader {
public:
    // Anything but a JSON object is a fault at once.
    explicit JsonFieldReader(const Json& object);

    // A whole number (2 or 2.0, as the storage helpers read ints) within [minValue, INT_MAX].
    JsonFieldReader& Int(std::string_view key, int& out, int minValue = INT_MIN);
    // Any JSON number that is finite as a float and at least minValue.
    JsonFieldReader& Float(std::string_view key, float& out, float minValue = -FLT_MAX);
    JsonFieldReader& String(std::string_view key, std::string& out);
    // A string that must be there and must not be empty (an id).
    JsonFieldReader& RequiredString(std::string_view key, std::string& out);
    // An array of strings, every element a string.
    JsonFieldReader& StringList(std::string_view key, std::vector<std::string>& out);
    // The array under `key`; none when the key is absent or holds something else (a fault).
    const Json* Array(std::string_view key);

    bool Ok() const { return fault.empty(); }
    // What was wrong, for the log line: "\"gridIndex\" is not an integer".
    const std::string& Fault() const { return fault; }

private:
    const Json* Find(std::string_view key);
    void Fail(std::string_view key, std::string_view problem);

    const Json& object;
    std::string fault;
};

// A float as a JSON number written with the shortest digits that read back to the same
// float (0.1f is written 0.1, not 0.10000000149011612). A non-finite value has no JSON
// form: it is written as null, which the readers reject.
Json JsonFloat(float value);

} // namespace dh
