#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

#include <limits>

namespace dh {

// A perspective camera placed by its node (position and rotation; the node's scale is
// ignored). It looks along the node's forward (+z), with the node's up as screen up.
// Screen points are pixels from the lower-left corner of the screen.
class Camera final : public Component {
public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    float fieldOfView = 60.0f;    // vertical, degrees; read clamped to [1, 179]
    float nearClipPlane = 0.3f;   // world units in front of the camera; read as at least 0.0001
    float farClipPlane = 1000.0f; // world units; read as at least a little beyond the near plane
    bool isMain = false;          // Main() finds this camera (as it finds one tagged MAIN_CAMERA_TAG)

    // The first camera enabled on an active node of the active scene that has isMain set
    // or carries the tag MAIN_CAMERA_TAG, in the order they were enabled; none otherwise.
    static Camera* Main();

    // The size of the screen every camera draws to, in pixels; the platform sets it at
    // start-up and on every resize. Until then it is the portrait reference, 1080 x 1920.
    static void SetScreenSize(Vec2 pixels);
    static Vec2 ScreenSize();
    float Aspect() const; // width over height

    // World space to camera space: +z forward, +y up, +x right (left-handed).
    Mat4 ViewMatrix() const;
    // Camera space to clip space, depth mapped to [-1, 1] between the clip planes.
    Mat4 ProjectionMatrix() const;

    // The ray through a screen point, starting where it crosses the near plane.
    Ray ScreenPointToRay(Vec2 pixel) const;
    // x and y: pixels from the lower-left corner; z: depth in world units along the
    // camera's forward. A point with z <= 0 is behind the camera and its x and y mean
    // nothing (exactly 0 gives the screen centre).
    Vec3 WorldToScreenPoint(Vec3 world) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float TanHalfFov() const;
    // The field of view tanHalfFov was worked out for; none at first.
    mutable float tanHalfFovOf = std::numeric_limits<float>::quiet_NaN();
    mutable float tanHalfFov = 0.0f;
};

} // namespace dh
