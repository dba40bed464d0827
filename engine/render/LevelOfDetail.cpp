#include "engine/render/LevelOfDetail.h"

#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dh {

bool LevelOfDetail::Coarse() const {
    return coarse && IsActiveAndEnabled();
}

float LevelOfDetail::PixelsAcross(const CameraView& camera, float screenHeight) const {
    const SceneNode& node = Node();
    const Vec3 scale = node.LossyScale();
    const float worldRadius =
        std::max(radius, 0.0f) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    float clip[4];
    (camera.projection * camera.view).Transform(node.TransformPoint(centre), clip);
    // In a perspective view the clip w is the depth along the camera's forward.
    const float depth = clip[3];
    if (!(depth > worldRadius))
        return std::numeric_limits<float>::infinity();
    // The projection's y scale maps the depth's half height to half the screen.
    return worldRadius * std::fabs(camera.projection.At(1, 1)) * screenHeight / depth;
}

void LevelOfDetail::Choose(const CameraView& camera, float screenHeight) {
    const float pixels = PixelsAcross(camera, screenHeight);
    const float threshold = std::max(coarseBelow, 0.0f);
    coarse = pixels < (coarse ? threshold * HYSTERESIS : threshold);
}

void ChooseDetailLevels(const Scene& scene, const CameraView& camera, float screenHeight) {
    for (LevelOfDetail* detail : scene.ComponentsOfKind<LevelOfDetail>())
        if (detail->IsActiveAndEnabled())
            detail->Choose(camera, screenHeight);
}

} // namespace dh
