/*
 * Turns parsed JSON into points and ground polygons, all or nothing. The readers build on each
 * other, from number to point to list to ground, and one bad element makes the whole shape none.
 * ReadGround alone also reports a reason, written only when it fails.
 */
#include "game/scene/AuthoredShapes.h"
#include "engine/storage/Json.h"

#include <cmath>

namespace dh {

namespace {

constexpr size_t MIN_CORNERS = 3;

// The check follows the narrowing to float, so a number such as 1e39, finite as a double but too
// large for a float, is refused.
std::optional<float> Finite(const Json& json) {
    if (!json.is_number())
        return std::nullopt;
    const float value = static_cast<float>(json.get<double>());
    return std::isfinite(value) ? std::optional<float>(value) : std::nullopt;
}

} // namespace

std::optional<Vec3> ReadPoint3(const Json& json) {
    if (!json.is_array() || json.size() != 3)
        return std::nullopt;
    std::optional<float> x = Finite(json[0]), y = Finite(json[1]), z = Finite(json[2]);
    if (!x || !y || !z)
        return std::nullopt;
    return Vec3(*x, *y, *z);
}

std::optional<Vec3> ReadPlanPoint(const Json& json) {
    if (!json.is_array() || json.size() != 2)
        return std::nullopt;
    // The second number is z, not y: [3, 5] becomes (3, 0, 5).
    std::optional<float> x = Finite(json[0]), z = Finite(json[1]);
    if (!x || !z)
        return std::nullopt;
    return Vec3(*x, 0.0f, *z);
}

std::optional<std::vector<Vec3>> ReadPlanPoints(const Json& json) {
    if (!json.is_array())
        return std::nullopt;
    // An empty list gives an empty vector rather than none, so a caller that needs corners must
    // check the size, as ReadGround does.
    std::vector<Vec3> points;
    for (const Json& element : json) {
        std::optional<Vec3> point = ReadPlanPoint(element);
        if (!point)
            return std::nullopt;
        points.push_back(*point);
    }
    return points;
}

std::optional<NavArea> ReadGround(const Json& json, std::string& fault) {
    if (!json.is_object() || !json.contains("outline")) {
        fault = "the ground has no \"outline\"";
        return std::nullopt;
    }
    std::optional<std::vector<Vec3>> outline = ReadPlanPoints(json["outline"]);
    if (!outline || outline->size() < MIN_CORNERS) {
        fault = "the ground's outline is not three or more [x, z] points";
        return std::nullopt;
    }
    NavArea area;
    area.outline = std::move(*outline);
    // Holes are optional: without the key the area simply has none, but one bad hole refuses the
    // whole ground.
    if (json.contains("holes")) {
        const Json& holes = json["holes"];
        if (!holes.is_array()) {
            fault = "the ground's \"holes\" is not a list";
            return std::nullopt;
        }
        for (const Json& hole : holes) {
            std::optional<std::vector<Vec3>> corners = ReadPlanPoints(hole);
            if (!corners || corners->size() < MIN_CORNERS) {
                fault = "a hole of the ground is not three or more [x, z] points";
                return std::nullopt;
            }
            area.holes.push_back(std::move(*corners));
        }
    }
    return area;
}

} // namespace dh
