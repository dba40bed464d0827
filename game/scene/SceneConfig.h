#pragma once

#include "engine/math/Vec3.h"

#include <string_view>

namespace dh {

// The scene's own authored values: where the board anchor starts, where units stand on
// their cells, the camera. Checked once when read; a bad value keeps its default.
struct SceneConfig {
    Vec3 boatPointStart{30.0f, 0.0f, 0.0f};    // world position the boat slides in from, toward x = 0
    Vec3 highOffset{0.0f, 1.0f, 0.0f};         // from a cell to the unit standing on it, world units
    float islandRotation = 0.0f;               // written into hand-made islands' saves, degrees
    Vec3 cameraPosition{0.0f, 17.0f, -13.0f};  // world position
    Vec3 cameraEulerAngles{40.0f, 0.0f, 0.0f}; // degrees; x pitches the view down
    float cameraFieldOfView = 60.0f;           // vertical, degrees, 1 to 179

    // Reads the JSON text of a scene asset; every bad or missing value is logged.
    static SceneConfig Parse(std::string_view text, std::string_view what);
    // Parse of the packaged text resource; the defaults above (logged) when it is missing.
    static SceneConfig Load(std::string_view resourceName);
};

} // namespace dh
