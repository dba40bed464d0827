#pragma once

#include <string>
#include <variant>
#include <vector>

namespace dh {

// A value of an analytics property: anything a sink can print.
using AnalyticsValue = std::variant<int, double, bool, std::string>;

// The printed form: integers and strings as they are, booleans as "true" or "false",
// doubles in ordinary decimal notation (never an exponent) with as few digits as
// read back to the same value.
std::string ValueText(const AnalyticsValue& value);

// A property map of an analytics event, enumerated in insertion order.
class AnalyticsProperties {
public:
    struct Entry {
        std::string key;
        AnalyticsValue value;
    };

    // Adds the key at the end, or replaces the value of a present key where it stands.
    void Set(std::string key, AnalyticsValue value);
    const std::vector<Entry>& Entries() const { return entries; }

private:
    std::vector<Entry> entries;
};

} // namespace dh
