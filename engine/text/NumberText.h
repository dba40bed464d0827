#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dh {

// Numbers as text, the same on every build: the standard library of the web toolchain
// has no floating-point std::to_chars or std::from_chars, and saves, input definitions
// and analytics must read and print alike everywhere.

// The fewest significant digits that read back as exactly `value`, and of those the
// nearest to it, in printf's %g style: "0.1", "1e+30", "-0", "inf", "-inf", "nan".
std::string ShortestText(float value);

// `value` with the fewest significant digits that read back as exactly it, written
// without an exponent: "0.1", "1000000000000000000000", "0.00000015", "-0", "inf", "nan".
std::string FixedText(double value);

// The whole of `text` as a float: an optional '-', digits with an optional '.' and an
// optional exponent, or "inf", "infinity" and "nan" in any case. None for anything
// else (a '+', spaces, hexadecimal, trailing characters) and for finite text too large
// for a float.
std::optional<float> ParseFloat(std::string_view text);

} // namespace dh
