/*
 * Starts from the defaults of SceneConfig and overwrites a value only after it has passed its
 * check, so a bad value leaves the ones already read standing. Load hands the packaged text to
 * Parse, which wraps the JSON object in a Reader and takes a second Reader from it for the camera
 * group.
 */
#include "game/scene/SceneConfig.h"

#include "engine/log/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/Resources.h"

#include <cmath>
#include <string>

namespace dh {

namespace {

constexpr std::string_view TAG = "scene";

// Holds a reference to the JSON and a view of the name, so both must outlive it; Parse keeps its
// `json` until the last read.
class Reader {
public:
    Reader(const Json& o, std::string_view w) : object(o), what(w) {}

    void Vector(std::string_view key, Vec3& out) const {
        auto it = object.find(key);
        if (it == object.end())
            return Missing(key);
        // Filled first and copied out at the end, so that a fault in the third number cannot leave
        // `out` half written.
        Vec3 v;
        float* parts[] = {&v.x, &v.y, &v.z};
        if (!it->is_array() || it->size() != 3)
            return Bad(key, "is not [x, y, z]");
        for (size_t i = 0; i < 3; ++i) {
            const Json& part = (*it)[i];
            if (!part.is_number() || !std::isfinite(part.get<double>()) ||
                std::fabs(part.get<double>()) > 1e6)
                return Bad(key, "is not [x, y, z]");
            *parts[i] = part.get<float>();
        }
        out = v;
    }
    void Number(std::string_view key, float& out, float low, float high) const {
        if (!object.contains(key))
            return Missing(key);
        float v = 0.0f;
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        // The bounds themselves pass: a field of view of 1 or 179 is accepted.
        if (!ReadFloat(object, key, v) || !(v >= low && v <= high))
            return Bad(key, "is not a number from " + std::to_string(low) + " to " + std::to_string(high));
        out = v;
    }
    Reader Object(std::string_view key) const {
        auto it = object.find(key);
        if (it == object.end() || !it->is_object()) {
            Bad(key, "is not an object");
            // An empty object lets the caller read on without a check: a missing camera logs this
            // fault, then its three keys as missing, and keeps their defaults.
            return Reader(Empty(), what);
        }
        return Reader(*it, what);
    }

private:
    // Static because a Reader made from it keeps the reference after this call returns.
    static const Json& Empty() {
        static const Json empty = Json::object();
        return empty;
    }
    void Missing(std::string_view key) const { Bad(key, "is missing"); }
    void Bad(std::string_view key, const std::string& problem) const {
        LogTagged(TAG, std::string(what) + ": \"" + std::string(key) + "\" " + problem + "; default kept");
    }

    const Json& object;
    std::string_view what;
};

} // namespace

SceneConfig SceneConfig::Parse(std::string_view text, std::string_view what) {
    SceneConfig config;
    std::optional<Json> json = ParseJson(text, what);
    if (!json)
        return config;
    if (!json->is_object()) {
        LogTagged(TAG, std::string(what) + ": not a JSON object; defaults kept");
        return config;
    }
    Reader r(*json, what);
    r.Vector("boatPointStart", config.boatPointStart);
    r.Vector("highOffset", config.highOffset);
    r.Number("islandRotation", config.islandRotation, -360.0f, 360.0f);
    Reader camera = r.Object("camera");
    camera.Vector("position", config.cameraPosition);
    camera.Vector("eulerAngles", config.cameraEulerAngles);
    camera.Number("fieldOfView", config.cameraFieldOfView, 1.0f, 179.0f);
    return config;
}

SceneConfig SceneConfig::Load(std::string_view resourceName) {
    std::optional<std::string> text = LoadTextResource(resourceName);
    if (!text) {
        LogTagged(TAG, std::string(resourceName) + ": missing; the scene uses its defaults");
        return {};
    }
    return Parse(*text, resourceName);
}

} // namespace dh
