#pragma once

#include "engine/storage/JsonFwd.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// The tutorial's serialisable record. The game keeps no file of it; it reads and
// writes like the other records should one be wanted.
struct Tutorials {
    std::string currentStep;
    std::vector<std::string> steps;

    bool operator==(const Tutorials&) const = default;

    Json ToJson() const;
    // None (logged) for a wrong type, also of any element of `steps`.
    static std::optional<Tutorials> FromJson(const Json& json, std::string_view what);
};

} // namespace dh
