/*
 * Copies the pattern in one pass, swapping single-digit slots for their values; inserted text is
 * not scanned again.
 */
#include "game/ui/ScreenLine.h"

namespace dh {

std::string FillLine(std::string_view pattern, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        size_t close = pattern.find('}', i);
        // With one value, "{0}" is replaced, while "{1}", "{10}" and a lone brace are copied
        // through character by character.
        if (pattern[i] == '{' && close != std::string_view::npos && close == i + 2 && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9' && static_cast<size_t>(pattern[i + 1] - '0') < values.size()) {
            out += values[static_cast<size_t>(pattern[i + 1] - '0')];
            i = close;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

} // namespace dh
