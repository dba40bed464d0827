#include "game/services/AnalyticsProperties.h"

#include <charconv>
#include <type_traits>
#include <utility>

namespace dh {

namespace {

std::string DecimalText(double value) {
    // The longest fixed form of a double, the smallest subnormal's, is 327 characters.
    char buffer[352];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string ValueText(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, double>)
                return DecimalText(v);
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
