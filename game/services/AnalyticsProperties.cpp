/*
 * Keeps event properties in a vector searched one by one for the key, and turns a value of any of
 * the four variant types into text for the sinks that print it.
 */
#include "game/services/AnalyticsProperties.h"

#include "engine/text/NumberText.h"

#include <type_traits>
#include <utility>

namespace dh {

std::string ValueText(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The alternatives are told apart at compile time; the last branch is left with int
            // alone.
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, double>)
                return FixedText(v);
            else
                return std::to_string(v);
        },
        value);
}

void AnalyticsProperties::Set(std::string key, AnalyticsValue value) {
    for (Entry& e : entries)
        if (e.key == key) {
            e.value = std::move(value);
            return;
        }
    entries.push_back({std::move(key), std::move(value)});
}

} // namespace dh
