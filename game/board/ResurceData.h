#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// What one harvested piece of a resource kind sells for.
struct ResurcePrice {
    std::string id; // resource kind id, as carried by resources and backpack items
    int price = 0;  // money per piece, >= 0

    bool operator==(const ResurcePrice&) const = default;
};

// The resource price list: a data asset, read-only once loaded.
class ResurceData {
public:
    const std::vector<ResurcePrice>& ResurcePrices() const { return resurcePrices; }
    void SetResurcePrices(std::vector<ResurcePrice> prices) { resurcePrices = std::move(prices); }

    // The price of the first entry with this id (whole, case-sensitive match); none,
    // logged as an authoring error, when the kind has no entry.
    std::optional<int> GetPrice(std::string_view resId) const;

    // Reads the list from the JSON text of a price asset. Text that is not a price list
    // gives an empty list; an entry with a missing or empty id or a bad price is skipped.
    // Every problem is logged.
    static ResurceData Parse(std::string_view text, std::string_view what);
    // Parse of the packaged text resource `resourceName`; empty (logged) when it is missing.
    static ResurceData Load(std::string_view resourceName);

private:
    std::vector<ResurcePrice> resurcePrices;
};

} // namespace dh
