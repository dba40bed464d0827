#pragma once

#include "engine/math/Vec3.h"
#include "engine/nav/NavMesh.h"
#include "engine/storage/JsonFwd.h"

#include <optional>
#include <string>
#include <vector>

namespace dh {

// Readers of the shapes the island assets are authored in. Each gives none for anything
// that is not the shape, so that the caller can drop the entry with one log line.

// [x, y, z] of finite numbers.
std::optional<Vec3> ReadPoint3(const Json& json);
// [x, z] of finite numbers: a point on the flat ground, y = 0.
std::optional<Vec3> ReadPlanPoint(const Json& json);
// A list of [x, z] points.
std::optional<std::vector<Vec3>> ReadPlanPoints(const Json& json);
// {"outline": [[x, z], ...], "holes": [[[x, z], ...], ...]}: an outline of at least three
// points and holes of at least three points each; `fault` says what was wrong.
std::optional<NavArea> ReadGround(const Json& json, std::string& fault);

} // namespace dh
