/*
 * Checks that a camera's two mappings, pixel to ray and world point to pixel, undo each other, and
 * that its view and projection matrices give the same picture. The fixture places one tilted
 * camera in a scene under an 800 by 600 screen, and the expected numbers follow from that size and
 * the camera's default settings. Later tests cover extreme settings, refused screen sizes and the
 * choice of the main camera. The last one carries a ray on into a physics query and a plane. The
 * screen size belongs to the camera class as a whole, so the fixture puts the old one back after
 * each test.
 */
#include "engine/physics/Camera.h"
#include "engine/log/Log.h"
#include "engine/math/Plane.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace dh {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size is static and outlives this test's scene, so it is saved before being replaced;
        // without the restore in TearDown later tests would inherit 800 by 600.
        savedScreen = Camera::ScreenSize();
        Camera::SetScreenSize({800, 600});
        SceneNode& n = scene.CreateNode("camera");
        n.SetPosition({2, 8, -6});
        // Tilted about two axes and off the origin, so that a swapped axis or a forgotten
        // translation shows up as a wrong number.
        n.SetEulerAngles({50, 20, 0});
        camera = &n.AddComponent<Camera>();
    }
    void TearDown() override { Camera::SetScreenSize(savedScreen); }

    Vec2 savedScreen;
    Scene scene;
    // Points into the scene, which holds the node and its component; it is good for as long as the
    // scene is.
    Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenToRayToWorldToScreenRoundTrip) {
    const Vec3 forward = camera->Node().Forward();
    const Vec3 eye = camera->Node().Position();
    // The centre, two opposite corners, a fractional pixel and one close to an edge.
    for (Vec2 px : {Vec2{400, 300}, Vec2{0, 0}, Vec2{800, 600}, Vec2{123.5f, 477}, Vec2{790, 12}}) {
        Ray ray = camera->ScreenPointToRay(px);
        std::string what = "pixel " + std::to_string(px.x) + "," + std::to_string(px.y);
        // Rays start on the near plane, not at the eye, so the origin's depth along forward must
        // be the near distance for corner pixels too.
        EXPECT_NEAR(Vec3::Dot(ray.origin - eye, forward), camera->nearClipPlane, 1e-4f)
            << what << ": on the near plane";
        // Every point of a ray lies under the same pixel, so x and y must come back unchanged at
        // each distance; 0 tests the near plane itself.
        for (float along : {0.0f, 5.0f, 40.0f}) {
            Vec3 world = ray.GetPoint(along);
            Vec3 screen = camera->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.x, px.x, 0.01f) << what;
            EXPECT_NEAR(screen.y, px.y, 0.01f) << what;
            // The z of a screen point is the depth along forward, not the straight distance from
            // the eye; towards the corners the two differ.
            EXPECT_NEAR(screen.z, Vec3::Dot(world - eye, forward), 1e-3f) << what << ": depth along forward";
        }
    }
}

TEST_F(CameraTest, RaysFanOutByTheFieldOfViewAroundForward) {
    const Vec3 forward = camera->Node().Forward();
    Ray centre = camera->ScreenPointToRay({400, 300});
    ExpectNear(centre.direction, forward, 1e-5f, "centre looks forward");
    ExpectNear(centre.origin, camera->Node().Position() + forward * camera->nearClipPlane, 1e-5f,
               "centre origin");
    // The field of view is vertical and 60 degrees by default, so the top edge is 30 degrees away
    // from forward.
    EXPECT_NEAR(Vec3::Angle(camera->ScreenPointToRay({400, 600}).direction, forward), 30.0f, 1e-2f)
        << "top edge";
    Ray right = camera->ScreenPointToRay({800, 300});
    // The width follows from the aspect ratio through the tangent, not the angle: tan 30 is 0.577,
    // times 800/600 is 0.770, which gives about 37.6 degrees rather than 40.
    float halfWidth = std::atan(std::tan(30.0f * DEG2RAD) * 800.0f / 600.0f) * RAD2DEG;
    EXPECT_NEAR(Vec3::Angle(right.direction, forward), halfWidth, 1e-2f) << "right edge";
    EXPECT_GT(Vec3::Dot(right.direction, camera->Node().Right()), 0.0f)
        << "right of the screen is the camera's right";
    EXPECT_GT(Vec3::Dot(camera->ScreenPointToRay({400, 600}).direction, camera->Node().Up()), 0.0f)
        << "the screen's y grows upward";
}

// The renderer draws with the matrices; what it draws must land where the projection says.
TEST_F(CameraTest, MatricesAgreeWithTheProjection) {
    // The view matrix stands on the right because it is applied first: world to view, then view to
    // clip.
    Mat4 viewProj = camera->ProjectionMatrix() * camera->ViewMatrix();
    const Vec3 eye = camera->Node().Position();
    const Vec3 forward = camera->Node().Forward();
    for (Vec3 world : {Vec3{0, 0, 0}, Vec3{3, 1, 4}, Vec3{-5, 2, 10}, eye + forward * 7.0f}) {
        float clip[4];
        viewProj.Transform(world, clip);
        Vec3 screen = camera->WorldToScreenPoint(world);
        // Dividing by w gives -1 to 1 across the screen, which is then stretched to pixels: 0
        // becomes (0 + 1) * 0.5 * 800 = 400.
        EXPECT_NEAR((clip[0] / clip[3] + 1) * 0.5f * 800, screen.x, 0.01f);
        EXPECT_NEAR((clip[1] / clip[3] + 1) * 0.5f * 600, screen.y, 0.01f);
        EXPECT_NEAR(clip[3], screen.z, 1e-3f) << "w is the depth";
    }
    // Clip depth runs from -1 at the near plane to 1 at the far plane, the OpenGL range.
    EXPECT_NEAR(viewProj.MultiplyPoint(eye + forward * camera->nearClipPlane).z, -1.0f, 1e-3f);
    EXPECT_NEAR(viewProj.MultiplyPoint(eye + forward * camera->farClipPlane).z, 1.0f, 1e-3f);
    ExpectNear(camera->ViewMatrix().MultiplyPoint3x4(eye + forward), {0, 0, 1}, 1e-5f, "view looks along +z");
}

TEST_F(CameraTest, DegenerateSettingsStillGiveFiniteResults) {
    // No opening angle, a near plane at the eye and a far plane behind it: each could lead to a
    // division by zero unless the camera limits the values it uses.
    camera->fieldOfView = 0;
    camera->nearClipPlane = 0;
    camera->farClipPlane = -1;
    Ray ray = camera->ScreenPointToRay({10, 10});
    Vec3 screen = camera->WorldToScreenPoint(ray.GetPoint(3));
    for (float v : {ray.origin.x, ray.direction.y, screen.x, screen.y, screen.z})
        EXPECT_TRUE(std::isfinite(v));
    for (float v : camera->ProjectionMatrix().m)
        EXPECT_TRUE(std::isfinite(v));
    // A point at the eye has depth 0 and no direction to project, so the screen centre with z 0 is
    // the agreed answer.
    EXPECT_EQ(camera->WorldToScreenPoint(camera->Node().Position()), (Vec3{400, 300, 0})) << "the eye itself";
}

// The view's tangent is kept from one query to the next; a new field of view must be
// seen at the next query, the clamped ones included.
TEST_F(CameraTest, AChangedFieldOfViewIsSeenAtTheNextQuery) {
    const Vec3 eye = camera->Node().Position();
    const Vec3 forward = camera->Node().Forward();
    const Vec3 up = camera->Node().Up();
    // Each pair is the value set and the angle expected in use: 0 is raised to 1 and 200 lowered
    // to 179. Ending on 60 again shows that going back is noticed too.
    for (auto [set, seen] :
         {std::pair{60.0f, 60.0f}, {20.0f, 20.0f}, {0.0f, 1.0f}, {200.0f, 179.0f}, {60.0f, 60.0f}}) {
        camera->fieldOfView = set;
        // A point on the upper edge of the view, 5 deep: for 60 degrees it lies 5 * tan 30, about
        // 2.89, above the axis. A stale tangent would put it off y = 600.
        Vec3 topEdge = eye + (forward + up * std::tan(seen * 0.5f * DEG2RAD)) * 5.0f;
        Vec3 screen = camera->WorldToScreenPoint(topEdge);
        EXPECT_NEAR(screen.x, 400.0f, 0.05f) << set;
        EXPECT_NEAR(screen.y, 600.0f, 0.05f) << set;
        EXPECT_NEAR(Vec3::Angle(camera->ScreenPointToRay({400, 600}).direction, forward), seen * 0.5f, 1e-2f)
            << set;
    }
}

TEST_F(CameraTest, BadScreenSizesAreRefused) {
    LogCapture log;
    // Zero, negative and not a number. The last compares false with everything, so a plain "less
    // than or equal to zero" check would let it pass.
    for (Vec2 bad : {Vec2{0, 600}, Vec2{800, -1}, Vec2{std::numeric_limits<float>::quiet_NaN(), 600}})
        Camera::SetScreenSize(bad);
    // The size from SetUp stays in force, and each refusal writes exactly one log line.
    EXPECT_EQ(Camera::ScreenSize(), (Vec2{800, 600}));
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraFlaggedOrTagged) {
    EXPECT_EQ(Camera::Main(), nullptr) << "an untagged, unflagged camera is not the main one";
    SceneNode& tagged = scene.CreateNode("tagged");
    tagged.SetTag(Camera::MAIN_CAMERA_TAG);
    Camera& byTag = tagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &byTag);

    Camera& byFlag = scene.CreateNode("flagged").AddComponent<Camera>();
    // The flag is set after the camera was enabled, so it must count even though it was not there
    // at that moment.
    byFlag.isMain = true;
    EXPECT_EQ(Camera::Main(), &byTag) << "enabled earlier";
    byTag.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &byFlag);
    // Switching off and on again moves a camera to the back of the order, so the flagged one keeps
    // its place as main.
    byTag.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &byFlag) << "re-enabled later";
    // Deactivating the node takes its camera out just as disabling the component does.
    byFlag.Node().SetActive(false);
    EXPECT_EQ(Camera::Main(), &byTag);
    {
        // A new scene becomes the active one while it lives; when the block ends, the fixture's
        // scene must be active again.
        Scene other;
        EXPECT_EQ(Camera::Main(), nullptr) << "only the active scene's cameras count";
    }
    EXPECT_EQ(Camera::Main(), &byTag);
}

// The board's pick-up: the ray through the pointer finds the unit, and the same ray meets
// the drag plane right under the pointer.
TEST_F(CameraTest, PointerRayPicksTheUnitUnderItAndMeetsTheDragPlane) {
    SceneNode& unit = scene.CreateNode("unit");
    unit.SetPosition({1, 1, 2});
    unit.SetLayer(8);
    unit.AddComponent<CapsuleCollider>();
    SceneNode& other = scene.CreateNode("other");
    // Left on its default layer, so the mask for layer 8 keeps it out of both queries.
    other.SetPosition({4, 1, 2});
    other.AddComponent<CapsuleCollider>();

    Vec3 onScreen = camera->WorldToScreenPoint(unit.Position());
    Ray ray = camera->ScreenPointToRay({onScreen.x, onScreen.y});
    auto hit = scene.System<Physics>().Raycast(ray, 100, LayerBit(8));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Node(), &unit);
    EXPECT_FALSE(scene.System<Physics>().Raycast(camera->ScreenPointToRay({onScreen.x + 200, onScreen.y}),
                                                 100, LayerBit(8)));

    Plane drag(Vec3::Up(), {0, 0.5f, 0});
    // Gives the distance along the ray, or nothing if the plane is not met, hence the check before
    // it is read.
    auto along = drag.Raycast(ray);
    ASSERT_TRUE(along);
    Vec3 point = ray.GetPoint(*along);
    EXPECT_NEAR(point.y, 0.5f, 1e-4f);
    // The plane point lies on the pointer's ray, so it must project back to the pixel the ray was
    // made from.
    Vec3 back = camera->WorldToScreenPoint(point);
    EXPECT_NEAR(back.x, onScreen.x, 0.01f);
    EXPECT_NEAR(back.y, onScreen.y, 0.01f);
}

} // namespace
} // namespace dh
