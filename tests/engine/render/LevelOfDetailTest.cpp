/*
 * Checks that a figure's size in pixels decides which of a part's two meshes is drawn. FigureAhead
 * builds a scene with one camera and one part; the tests move or scale the figure, then ask
 * LevelOfDetail for its size or build a draw list and look at the mesh in it. The choice has
 * memory: a figure already coarse needs a larger size to return to full detail than it needed to
 * leave it, so the order of frames within a test matters.
 */
#include "engine/render/LevelOfDetail.h"

#include "engine/physics/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SceneDraw.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace dh {
namespace {

constexpr Vec2 SCREEN{540, 960};

// The main camera at the origin looking along +z, and a figure straight ahead with one
// part in a full and a coarse mesh.
struct FigureAhead {
    Scene scene;
    Camera* camera = nullptr;
    SceneNode* figure = nullptr;
    LevelOfDetail* detail = nullptr;
    MeshRenderer* part = nullptr;
    std::shared_ptr<const Mesh> full = std::make_shared<const Mesh>(MakeSphere(1.0f, 3));
    std::shared_ptr<const Mesh> coarse = std::make_shared<const Mesh>(MakeSphere(1.0f, 1));

    FigureAhead() {
        SetSceneScreenSize(scene, SCREEN);
        SceneNode& eye = scene.CreateNode("Main Camera");
        eye.SetTag(Camera::MAIN_CAMERA_TAG);
        camera = &eye.AddComponent<Camera>();
        figure = &scene.CreateNode("Figure");
        detail = &figure->AddComponent<LevelOfDetail>();
        detail->centre = {0, 0.5f, 0};
        detail->radius = 1.0f;
        detail->coarseBelow = 80.0f;
        part = &figure->CreateChild("Part").AddComponent<MeshRenderer>();
        part->mesh = full;
        part->coarseMesh = coarse;
        part->detail = *detail;
    }
    // The screen size is set through a static call, so without this reset the size chosen here
    // would carry over into later tests.
    ~FigureAhead() { Camera::SetScreenSize(UiSystem::DEFAULT_SCREEN_SIZE); }

    // What the camera itself makes of the sphere: the pixels between its top and bottom.
    float MeasuredAcross() const {
        // Centre and radius both go through the node's transform: at scale 2 the offset of 0.5
        // becomes 1 and the radius becomes 2.
        const Vec3 centre = figure->TransformPoint(detail->centre);
        const float r = detail->radius * figure->LossyScale().y;
        return camera->WorldToScreenPoint(centre + Vec3{0, r, 0}).y -
               camera->WorldToScreenPoint(centre - Vec3{0, r, 0}).y;
    }
    const Mesh* Drawn() {
        // Null stands for any count other than one mesh, and so equals neither full nor coarse.
        // The raw pointer outlives the list because the renderer and the fixture still hold the
        // mesh.
        DrawList list = BuildSceneDraw(scene);
        return list.meshes.size() == 1 ? list.meshes[0].mesh.get() : nullptr;
    }
};

CameraView ViewOf(const Camera& camera) {
    return {camera.ViewMatrix(), camera.ProjectionMatrix()};
}

TEST(LevelOfDetail, MeasuresTheSphereAsTheCameraShowsItAndCannotMeasureOneRoundOrBehindIt) {
    struct Case {
        const char* what;
        Vec3 at;
        float scale;
        bool measurable;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 1.0f, true},
        {"twice as far", {0, 0, 20}, 1.0f, true},
        {"scaled up", {0, 0, 10}, 2.0f, true},
        {"off to the side", {4, -3, 12}, 1.0f, true},
        {"round the camera", {0, 0, 0.5f}, 1.0f, false},
        {"behind", {0, 0, -10}, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FigureAhead s;
        // Taking off the sphere's own offset puts its centre exactly at c.at when the scale is 1.
        s.figure->SetPosition(c.at - Vec3{0, 0.5f, 0});
        s.figure->SetLocalScale(Vec3::One() * c.scale);
        const float pixels = s.detail->PixelsAcross(ViewOf(*s.camera), SCREEN.y);
        // The sphere at depth 0.5 with radius 1 reaches 0.5 behind the camera, so it has no finite
        // size on screen. Infinity is never below a threshold, which keeps such a figure in full
        // detail.
        if (c.measurable)
            EXPECT_NEAR(pixels, s.MeasuredAcross(), 0.02f * s.MeasuredAcross());
        else
            EXPECT_TRUE(std::isinf(pixels));
    }
}

TEST(LevelOfDetail, AFigureGoesCoarseBelowTheThresholdAndBackOnlyWellAboveIt) {
    FigureAhead s;
    // The depth at which the sphere is this many pixels across.
    const float atEighty = [&] {
        s.figure->SetPosition({0, -0.5f, 10});
        // Size falls as one over depth: 160 pixels at depth 10 would mean 80 pixels at depth 20.
        return 10.0f * s.detail->PixelsAcross(ViewOf(*s.camera), SCREEN.y) / 80.0f;
    }();
    struct Step {
        float pixels;
        bool coarse;
    };
    // Starting in full detail: the threshold alone decides; once coarse, the figure
    // stays so until it is HYSTERESIS times the threshold across.
    const Step walk[] = {{85, false}, {79, true},  {85, true}, {87, true},
                         {89, false}, {81, false}, {60, true}};
    for (const Step& step : walk) {
        SCOPED_TRACE(step.pixels);
        // With the threshold at 80, staying coarse at 87 and returning at 89 puts HYSTERESIS
        // between 1.0875 and 1.1125. The later 81 stays full because the figure is no longer
        // coarse.
        s.figure->SetPosition({0, -0.5f, atEighty * 80.0f / step.pixels});
        EXPECT_EQ(s.Drawn(), step.coarse ? s.coarse.get() : s.full.get());
        // Coarse() takes no camera, so it is read only after Drawn() has built the frame for this
        // position.
        EXPECT_EQ(s.detail->Coarse(), step.coarse);
    }
}

TEST(LevelOfDetail, APartWithoutACoarseMeshOrALevelOfDetailOrAThresholdDrawsInFull) {
    struct Case {
        const char* what;
        void (*change)(FigureAhead&);
    };
    const Case cases[] = {
        {"no coarse mesh", [](FigureAhead& s) { s.part->coarseMesh.reset(); }},
        {"an empty coarse mesh", [](FigureAhead& s) { s.part->coarseMesh = std::make_shared<const Mesh>(); }},
        {"no level of detail", [](FigureAhead& s) { s.part->detail.Reset(); }},
        {"a threshold of zero", [](FigureAhead& s) { s.detail->coarseBelow = 0.0f; }},
        {"its level of detail switched off", [](FigureAhead& s) { s.detail->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FigureAhead s;
        s.figure->SetPosition({0, -0.5f, 1000});
        // The part must be coarse first, so that the change alone can account for the full mesh
        // afterwards.
        ASSERT_EQ(s.Drawn(), s.coarse.get());
        c.change(s);
        EXPECT_EQ(s.Drawn(), s.full.get());
    }
}

} // namespace
} // namespace dh
