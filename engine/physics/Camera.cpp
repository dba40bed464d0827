/*
 * Converts between world space and screen pixels for a camera placed by its node, and picks the
 * main camera. All cameras share one screen size and one list, which OnEnable and OnDisable
 * maintain, so Main searches enabled cameras alone. The public lens fields are clamped whenever
 * they are used and never written back.
 */
#include "engine/physics/Camera.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace dh {

namespace {

Vec2 screenSize{1080.0f, 1920.0f};
std::vector<Camera*> enabledCameras; // in the order they were enabled

constexpr float MIN_NEAR = 0.0001f;

float FieldOfView(const Camera& c) {
    return Clamp(c.fieldOfView, 1.0f, 179.0f);
}
float Near(const Camera& c) {
    return std::max(c.nearClipPlane, MIN_NEAR);
}
// Keeps the depth range above zero: a near plane of 0.3 forces at least 0.3004.
float Far(const Camera& c) {
    return std::max(c.farClipPlane, Near(c) * 1.001f + MIN_NEAR);
}
} // namespace

// The cached angle starts as NaN, which equals nothing, so the first call always computes.
float Camera::TanHalfFov() const {
    // Labels over the scene ask for their screen points every frame; the angle rarely changes.
    if (!(fieldOfView == tanHalfFovOf)) {
        tanHalfFovOf = fieldOfView;
        tanHalfFov = std::tan(FieldOfView(*this) * DEG2RAD * 0.5f);
    }
    return tanHalfFov;
}

void Camera::OnEnable() {
    enabledCameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(enabledCameras, this);
}

Camera* Camera::Main() {
    Scene* active = Scene::Active();
    for (Camera* c : enabledCameras)
        if (&c->GetScene() == active && !c->IsDestroying() &&
            (c->isMain || c->Node().CompareTag(MAIN_CAMERA_TAG)))
            return c;
    return nullptr;
}

void Camera::SetScreenSize(Vec2 pixels) {
    // Negated so that NaN is refused too; the previous size stays and Aspect never divides by
    // zero.
    if (!(pixels.x >= 1.0f && pixels.y >= 1.0f)) {
        char line[128];
        std::snprintf(line, sizeof line, "screen size %g x %g ignored: both sides must be at least one pixel",
                      pixels.x, pixels.y);
        LogTagged("camera", line);
        return;
    }
    screenSize = pixels;
}

Vec2 Camera::ScreenSize() {
    return screenSize;
}

float Camera::Aspect() const {
    return screenSize.x / screenSize.y;
}

Mat4 Camera::ViewMatrix() const {
    return Mat4::RigidInverse(Node().Position(), Node().Rotation());
}

Mat4 Camera::ProjectionMatrix() const {
    return Mat4::Perspective(FieldOfView(*this), Aspect(), Near(*this), Far(*this));
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
    float tanHalf = TanHalfFov();
    // The view plane at depth 1: at 1080 x 1920 and 60 degrees, pixel (1080, 960) gives x = 0.577
    // * 0.5625 = 0.325, y = 0.
    Vec3 local{(pixel.x / screenSize.x * 2.0f - 1.0f) * tanHalf * Aspect(),
               (pixel.y / screenSize.y * 2.0f - 1.0f) * tanHalf, 1.0f};
    Quat rot = Node().Rotation();
    // local.z is 1, so scaling by the near distance puts the origin on the near plane.
    return Ray(Node().Position() + rot * (local * Near(*this)), rot * local);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 local = Node().Rotation().Inverse() * (world - Node().Position());
    if (local.z == 0.0f)
        return {screenSize.x * 0.5f, screenSize.y * 0.5f, 0.0f};
    float tanHalf = TanHalfFov();
    float ndcX = local.x / (local.z * tanHalf * Aspect());
    float ndcY = local.y / (local.z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * screenSize.x, (ndcY + 1.0f) * 0.5f * screenSize.y, local.z};
}

} // namespace dh
