#include "engine/render/Renderer.h"
#include "engine/log/Log.h"
#include "engine/platform/headless/OffscreenContext.h"
#include "engine/render/Primitives.h"
#include "engine/render/SampleScene.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <set>

namespace dh {
namespace {

constexpr int W = 270;
constexpr int H = 480;

float Luma(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}
bool NearWhite(Color c) {
    return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}

// One offscreen context and renderer for the suite: the driver's start-up and the font
// bake are paid once.
class RendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gl = OffscreenContext::Create(W, H).release();
        if (gl)
            renderer = Renderer::Create().release();
    }
    static void TearDownTestSuite() {
        if (gl)
            gl->Bind();
        delete renderer;
        delete gl;
        renderer = nullptr;
        gl = nullptr;
    }
    void SetUp() override {
        if (!gl)
            GTEST_SKIP()
                << "no offscreen OpenGL ES 3 here (EGL surfaceless platform); renderer checks skipped";
        ASSERT_NE(renderer, nullptr);
        gl->Bind();
    }

    static PixelImage Draw(const DrawList& list, Renderer* with = nullptr) {
        (with ? with : renderer)->Render(list, W, H);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return gl->ReadPixels();
    }
    // A world point's pixel, counted from the image's top-left.
    static std::pair<int, int> Pixel(const DrawList& list, Vec3 world) {
        Vec3 ndc = (list.camera.projection * list.camera.view).MultiplyPoint(world);
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * W), static_cast<int>((0.5f - ndc.y * 0.5f) * H)};
    }
    static Color At(const PixelImage& image, const DrawList& list, Vec3 world) {
        auto [x, y] = Pixel(list, world);
        return image.At(x, y);
    }
    // Pixels of a screen rectangle (lower-left origin) that pass `test`.
    template <class F>
    static int Count(const PixelImage& image, float x0, float y0, float x1, float y1, F test) {
        int n = 0;
        for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
                n += test(image.At(x, H - 1 - y)) ? 1 : 0;
        return n;
    }

    static OffscreenContext* gl;
    static Renderer* renderer;
};
OffscreenContext* RendererTest::gl = nullptr;
Renderer* RendererTest::renderer = nullptr;

TEST_F(RendererTest, SampleSceneShowsSkySeaLitObjectsAndWidgets) {
    SampleScene s = BuildSampleScene(W, H, 0.5f);
    PixelImage image = Draw(s.list);

    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
    EXPECT_GT(colours.size(), 500u);

    // Sky across the top corners, sea down the left edge.
    for (int x : {W / 10, W * 9 / 10}) {
        Color sky = image.At(x, 2);
        EXPECT_GT(sky.b, 0.75f);
        EXPECT_GT(sky.b, sky.r + 0.1f);
    }
    Color sea = image.At(W / 20, H * 3 / 5);
    EXPECT_GT(sea.b, sea.r + 0.3f);
    EXPECT_GT(sea.g, sea.r);

    // The crate and the ball keep their hue, lit on the faces that turn to the sun.
    Color crate = At(image, s.list, s.crateCentre + Vec3{0, 0.5f, 0});
    EXPECT_GT(crate.r, 0.7f);
    EXPECT_GT(crate.r, crate.g + 0.2f);
    EXPECT_LT(crate.b, 0.35f);
    Color ball = At(image, s.list, s.ballCentre + Vec3{0, 0.2f, -0.3f});
    EXPECT_GT(ball.r, 0.6f);
    EXPECT_GT(ball.g, 0.5f);
    EXPECT_LT(ball.b, 0.35f);

    // The start button is green, and white letters sit in its middle.
    const ScreenRect& b = s.startButton;
    Color edge =
        image.At(static_cast<int>(b.x + b.width * 0.1f), H - 1 - static_cast<int>(b.y + b.height / 2));
    EXPECT_GT(edge.g, edge.r + 0.3f);
    EXPECT_GT(edge.g, edge.b + 0.3f);
    EXPECT_GT(Count(image, b.x + b.width * 0.25f, b.y + b.height * 0.3f, b.x + b.width * 0.75f,
                    b.y + b.height * 0.7f, NearWhite),
              30);
    const ScreenRect& m = s.moneyPanel;
    EXPECT_GT(Count(image, m.x, m.y, m.x + m.width, m.y + m.height, NearWhite), 20);
}

TEST_F(RendererTest, BlobShadowsDarkenTheDeckUnderFlaggedMeshesOnly) {
    SampleScene s = BuildSampleScene(W, H, 0.5f);
    // On the deck just in front of the ball's foot.
    Vec3 spot = s.ballCentre + Vec3{0, -0.43f, -0.5f};
    PixelImage with = Draw(s.list);
    for (MeshDraw& d : s.list.meshes)
        d.castsBlobShadow = false;
    PixelImage without = Draw(s.list);
    EXPECT_LT(Luma(At(with, s.list, spot)), Luma(At(without, s.list, spot)) - 0.05f);
    // Far from any flagged mesh nothing changes.
    EXPECT_EQ(with.At(W / 20, H / 2), without.At(W / 20, H / 2));
}

TEST_F(RendererTest, TheSeaMovesWithTime) {
    SampleScene s = BuildSampleScene(W, H, 0.0f);
    s.list.overlay.clear();
    s.list.particles.clear();
    PixelImage before = Draw(s.list);
    s.list.time = 1.5f;
    PixelImage after = Draw(s.list);
    int changed = 0;
    for (int y = H / 2; y < H; ++y)
        changed += before.At(W / 20, y) != after.At(W / 20, y);
    EXPECT_GT(changed, H / 8);
}

TEST_F(RendererTest, AHalfOpaqueMeshBlendsWithWhatIsBehindIt) {
    SampleScene s = BuildSampleScene(W, H, 0.5f);
    s.list.particles.clear();
    auto crate = std::find_if(s.list.meshes.begin(), s.list.meshes.end(),
                              [&](const MeshDraw& d) { return d.color == s.crateColor; });
    ASSERT_NE(crate, s.list.meshes.end());
    Vec3 spot = s.crateCentre + Vec3{0, 0.5f, 0};
    Color solid = At(Draw(s.list), s.list, spot);
    crate->opacity = 0.5f;
    Color half = At(Draw(s.list), s.list, spot);
    crate->opacity = 0.0f;
    Color gone = At(Draw(s.list), s.list, spot);
    EXPECT_NE(solid, gone);
    EXPECT_NEAR(half.r, (solid.r + gone.r) / 2, 0.05f);
    EXPECT_NEAR(half.g, (solid.g + gone.g) / 2, 0.05f);
    EXPECT_NEAR(half.b, (solid.b + gone.b) / 2, 0.05f);
}

TEST_F(RendererTest, ParticlesAreRoundSpots) {
    DrawList list = BuildSampleScene(W, H, 0).list;
    list.meshes.clear();
    list.overlay.clear();
    list.environment.sea = false;
    list.particles = {{Vec3{0, 6, 8}, 2.0f, Color::Hex(0xff0000)}};
    PixelImage image = Draw(list);
    Color centre = At(image, list, {0, 6, 8});
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.g, 0.2f);
    // Round: half way up it is still red, while the corner of its square shows the sky.
    auto [cx, cy] = Pixel(list, {0, 6, 8});
    int reach = Pixel(list, Vec3{0, 6, 8} + Vec3{1, 0, 0}).first - cx;
    EXPECT_GT(reach, 5);
    EXPECT_GT(image.At(cx, cy - reach / 2).r, 0.9f);
    Color corner = image.At(cx + reach * 85 / 100, cy - reach * 85 / 100);
    EXPECT_LT(corner.r, corner.b);
}

TEST_F(RendererTest, WithoutAFontRectanglesStillDrawAndTextIsLeftOut) {
    LogCapture log;
    std::unique_ptr<Renderer> plain = Renderer::Create(RendererConfig{""});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Font(), nullptr);
    EXPECT_TRUE(log.Contains("[render]"));
    SampleScene s = BuildSampleScene(W, H, 0.5f);
    PixelImage image = Draw(s.list, plain.get());
    const ScreenRect& b = s.startButton;
    EXPECT_EQ(Count(image, b.x + b.width * 0.25f, b.y + b.height * 0.3f, b.x + b.width * 0.75f,
                    b.y + b.height * 0.7f, NearWhite),
              0);
    Color middle =
        image.At(static_cast<int>(b.x + b.width / 2), H - 1 - static_cast<int>(b.y + b.height / 2));
    EXPECT_GT(middle.g, middle.r + 0.3f);
}

TEST_F(RendererTest, LetterboxBarsStayBlackAndTheOverlayFollowsTheViewport) {
    DrawList list;
    list.overlay.push_back(ScreenRect{0, 0, 20, 20, 0, Color::Hex(0xff00ff), 0, Color::Black()});
    Viewport vp = Viewport::Letterbox(W, H, 1.0f); // a square in a tall frame: bars above and below
    ASSERT_EQ(vp.width, W);
    renderer->Render(list, W, H, vp);
    PixelImage image = gl->ReadPixels();
    EXPECT_EQ(image.At(W / 2, 3), Color::Black());
    EXPECT_EQ(image.At(W / 2, H - 3), Color::Black());
    EXPECT_NE(image.At(W / 2, H / 2), Color::Black());
    Color corner = image.At(vp.x + 5, H - 1 - (vp.y + 5));
    EXPECT_GT(corner.r, 0.9f);
    EXPECT_GT(corner.b, 0.9f);
    EXPECT_LT(corner.g, 0.1f);
}

// The copies of a mesh are drawn together; they must look exactly as if each were a mesh
// of its own: same places, tints and opacities, see-through ones still over the rest.
TEST_F(RendererTest, CopiesOfOneMeshDrawExactlyAsSeparateMeshes) {
    SampleScene s = BuildSampleScene(W, H, 0.5f);
    s.list.particles.clear();
    auto box = std::make_shared<const Mesh>(MakeRoundedBox({0.8f, 0.8f, 0.8f}, 0.2f, 2));
    auto ball = std::make_shared<const Mesh>(MakeSphere(0.3f, 2));
    struct Copy {
        Vec3 at;
        float yaw;
        Vec3 scale;
        Color color;
        float opacity;
    };
    const Copy copies[] = {
        {{-1.2f, 1.2f, 1.0f}, 0, {1, 1, 1}, Color::Hex(0xff0000), 1},
        {{0.0f, 1.2f, 1.0f}, 30, {1, 2, 0.5f}, Color::Hex(0x00ff00), 1},
        {{1.2f, 1.2f, 1.0f}, 60, {0.5f, 0.5f, 0.5f}, Color::Hex(0x0000ff), 1},
        {{0.0f, 1.4f, 0.2f}, 10, {1.5f, 0.6f, 1.5f}, Color::Hex(0xffffff), 0.5f}, // over the green one
        {{-0.6f, 2.6f, 1.0f}, 45, {1, 1, 1}, Color::Hex(0xffff00, 0.5f), 1},
        {{0.6f, 2.6f, 1.0f}, 90, {1, 1, 1}, Color::Hex(0xff00ff), 1},
    };
    DrawList shared = s.list, separate = s.list;
    for (const Copy& c : copies) {
        Mat4 world = Mat4::TRS(c.at, Quat::Euler(0, c.yaw, 0), c.scale);
        shared.meshes.push_back({box, world, c.color, c.opacity, true});
        separate.meshes.push_back({std::make_shared<const Mesh>(*box), world, c.color, c.opacity, true});
        // Another mesh between the copies, so that the runs interleave in the list.
        Mat4 above = Mat4::TRS(c.at + Vec3{0, 0.7f, 0}, Quat(), Vec3::One());
        shared.meshes.push_back({ball, above, c.color, 1, false});
        separate.meshes.push_back({std::make_shared<const Mesh>(*ball), above, c.color, 1, false});
    }
    PixelImage a = Draw(shared);
    PixelImage b = Draw(separate);
    EXPECT_EQ(a.rgba, b.rgba);
    // And they do show: the red copy sits where it was put.
    Color red = At(a, shared, copies[0].at + Vec3{0, 0.4f, 0});
    EXPECT_GT(red.r, red.g + 0.3f);
}

// The sea's tiles out of sight are left out; from any side, none that shows may be.
TEST_F(RendererTest, TheSeaReachesTheHorizonWhicheverWayTheCameraLooks) {
    DrawList list = BuildSampleScene(W, H, 0.5f).list;
    list.meshes.clear();
    list.particles.clear();
    list.overlay.clear();
    // A red sky, and fog only at the sea's far rim, so that any gap shows.
    list.environment.skyTop = list.environment.skyHorizon = Color::Hex(0xff0000);
    list.environment.fogStart = list.environment.fogEnd - 0.01f;
    const Mat4 projection = list.camera.projection;
    for (float yaw : {0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, 315.0f, 17.0f})
        for (float pitch : {5.0f, 40.0f, 89.0f}) {
            SCOPED_TRACE(testing::Message() << "yaw " << yaw << ", pitch " << pitch);
            Vec3 eye{3.0f, 9.0f, -4.0f};
            Quat look = Quat::Euler(pitch, yaw, 0);
            list.camera = {Mat4::RigidInverse(eye, look), projection};
            PixelImage image = Draw(list);
            // Below the horizon every pixel is sea: blue over red, never the sky nor the
            // black it was cleared to.
            int from = pitch > 45.0f ? 0 : H / 2 + H / 8;
            int holes = 0;
            for (int y = from; y < H; y += 3)
                for (int x = 0; x < W; x += 3) {
                    Color c = image.At(x, y);
                    holes += !(c.b > c.r + 0.2f) || c == Color::Black();
                }
            EXPECT_EQ(holes, 0);
        }
}

TEST_F(RendererTest, MeshesLeaveTheGpuWhenNothingHoldsThemAndBadOnesAreSkipped) {
    DrawList list = BuildSampleScene(W, H, 0).list;
    Draw(list);
    size_t base = renderer->UploadedMeshCount();
    auto extra = std::make_shared<const Mesh>(MakeBox({1, 1, 1}));
    Mesh broken = MakeBox({1, 1, 1});
    broken.indices.push_back(999);
    list.meshes.push_back({extra, Mat4::Identity(), Color::White(), 1, true});
    list.meshes.push_back({std::make_shared<const Mesh>(broken), Mat4::Identity(), Color::White(), 1, true});
    LogCapture log;
    Draw(list);
    EXPECT_TRUE(log.Contains("[render]"));
    EXPECT_EQ(renderer->UploadedMeshCount(), base + 2);
    list.meshes.resize(list.meshes.size() - 2);
    extra.reset();
    Draw(list);
    EXPECT_EQ(renderer->UploadedMeshCount(), base);
}

TEST_F(RendererTest, AnEmptyListOrADegenerateCameraDrawsWithoutGlErrors) {
    Draw(DrawList{});
    DrawList odd = BuildSampleScene(W, H, 0).list;
    for (float& v : odd.camera.view.m)
        v = 0;
    odd.environment.lightDirection = {};
    odd.environment.fogEnd = -5;
    Draw(odd);
}

TEST(OffscreenContextCreate, RefusesSizesTheDriverCannotHold) {
    LogCapture log;
    EXPECT_EQ(OffscreenContext::Create(0, 10), nullptr);
    EXPECT_EQ(OffscreenContext::Create(1 << 20, 8), nullptr);
    EXPECT_TRUE(log.Contains("[render]"));
}

} // namespace
} // namespace dh
