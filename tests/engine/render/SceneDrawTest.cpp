/*
 * Checks how a scene becomes a DrawList: camera, environment, meshes, particles and the widgets
 * turned into overlay items in pixels. TinyScene holds one of each kind of thing and runs two
 * frames so that the particles exist; the tests then change something, call BuildSceneDraw and
 * read the list. Overlay items come bottom first, so the tests find the panel, coin and caption at
 * indices 0, 1 and 2. A change that goes through input or the clock needs another frame before the
 * list is built, while hiding a node or changing a text shows at once. The last test also renders
 * the list and reads pixels back.
 */
#include "engine/render/SceneDraw.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Camera.h"
#include "engine/platform/headless/OffscreenContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FixedStepRunner.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

constexpr int W = 216;
constexpr int H = 384; // a fifth of the reference screen: one canvas unit is 0.2 pixels

// Anchoring to the parent's lower-left corner makes centre an offset from that corner and size the
// full size, both in canvas units. A child's place adds to its parent's: the panel starts at x =
// 540 - 400 = 140, so the coin at 150 has its centre at 290 on the canvas.
RectTransform& Place(SceneNode& node, Vec2 centre, Vec2 size) {
    RectTransform& rt = node.AddComponent<RectTransform>();
    rt.SetAnchor({0, 0});
    rt.SetAnchoredPosition(centre);
    rt.SetSizeDelta(size);
    return rt;
}

// A camera over a red box, a burst of sparkles beside it, and a canvas with a plain
// panel, a sprite icon and an outlined caption.
struct TinyScene {
    Scene scene;
    SceneNode* box = nullptr;
    Camera* camera = nullptr;
    ParticleSystem* sparkles = nullptr;
    RenderSettings* settings = nullptr;
    // The sprite's painter adds one entry for each list built while the coin shows, so the vector
    // also tells how often and in what order lists were built.
    std::vector<SpriteFrame> coinFrames; // every frame the coin sprite was drawn in

    static constexpr Color BOX = Color::Hex(0xe03020);
    static constexpr Color PANEL = Color::Hex(0x30c050);
    static constexpr Color COIN = Color::Hex(0xffc629);

    TinyScene() {
        SetSceneScreenSize(scene, {W, H});
        SceneNode& look = scene.CreateNode("Look");
        settings = &look.AddComponent<RenderSettings>();
        settings->environment.seaDeep = Color::Hex(0x102030);
        // The painter captures this, so a TinyScene has to stay where it was constructed. It draws
        // the coin as a rectangle whose corner radius is half its width, which makes a circle.
        settings->sprites.Add("coin", [this](const SpriteFrame& f, std::vector<OverlayItem>& out) {
            coinFrames.push_back(f);
            out.push_back(ScreenRect{f.rect.min.x, f.rect.min.y, f.rect.Width(), f.rect.Height(),
                                     0.5f * f.rect.Width(), f.color, 0, Color::Black()});
        });

        SceneNode& eye = scene.CreateNode("Main Camera");
        eye.SetPosition({0, 6, -8});
        eye.LookAt({0, 0.5f, 0});
        eye.SetTag(Camera::MAIN_CAMERA_TAG);
        camera = &eye.AddComponent<Camera>();

        box = &scene.CreateNode("Box");
        box->SetPosition({0, 0.5f, 0});
        MeshRenderer& r = box->AddComponent<MeshRenderer>();
        r.mesh = std::make_shared<const Mesh>(MakeBox({1.5f, 1.5f, 1.5f}));
        r.color = BOX;

        SceneNode& fx = scene.CreateNode("Sparkles");
        fx.SetPosition({2.5f, 1, 0});
        sparkles = &fx.AddComponent<ParticleSystem>();
        sparkles->looping = false;
        sparkles->rateOverTime = 0;
        // A single burst at time zero with no steady rate gives exactly six particles. Zero speed
        // keeps them at the node, and equal ends in each pair leave no spread in size or lifetime,
        // so the tests can expect exact values.
        sparkles->bursts = {{0.0f, 6}};
        sparkles->startSpeed = {0, 0};
        sparkles->startSize = {0.4f, 0.4f};
        sparkles->startLifetime = {5, 5};
        sparkles->startColor = sparkles->endColor = Color::White();

        SceneNode& canvas = scene.CreateNode("Canvas");
        canvas.AddComponent<Canvas>();
        SceneNode& panel = canvas.CreateChild("Panel");
        Place(panel, {540, 300}, {800, 300});
        panel.AddComponent<Image>().SetColor(PANEL);
        SceneNode& coin = panel.CreateChild("Coin");
        Place(coin, {150, 150}, {200, 200});
        Image& coinImage = coin.AddComponent<Image>();
        coinImage.SetSprite("coin");
        coinImage.SetColor(COIN);
        SceneNode& caption = panel.CreateChild("Caption");
        Place(caption, {500, 150}, {500, 250});
        Text& text = caption.AddComponent<Text>();
        text.SetText("GO");
        text.SetFontSize(200);
        text.SetColor(Color::White());
        caption.AddComponent<TextOutline>().width = 10;

        // The burst is emitted only when the scene runs. A lifetime of five seconds leaves the
        // particles alive for the few frames a test adds.
        FixedStepRunner(scene).RunFrames(2);
    }
    // The camera's screen size is shared by every scene: leave it as the next test expects.
    ~TinyScene() { Camera::SetScreenSize(UiSystem::DEFAULT_SCREEN_SIZE); }
};

TEST(SceneDraw, GathersTheCameraMeshesParticlesAndWidgetsOfTheScene) {
    TinyScene s;
    DrawList list = BuildSceneDraw(s.scene);

    EXPECT_EQ(list.environment.seaDeep, Color::Hex(0x102030));
    EXPECT_TRUE(list.environment.sea);
    // The time comes from the scene's own clock, so the same scene state gives the same picture.
    EXPECT_FLOAT_EQ(list.time, static_cast<float>(s.scene.Clock().time));
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(list.camera.view.m[i], s.camera->ViewMatrix().m[i]);
        EXPECT_FLOAT_EQ(list.camera.projection.m[i], s.camera->ProjectionMatrix().m[i]);
    }

    // The size is asserted before indexing, since a failed ASSERT ends the test and a failed
    // EXPECT would go on to read past the end.
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.meshes[0].color, TinyScene::BOX);
    ASSERT_EQ(list.particles.size(), 6u);
    for (const ParticleQuad& q : list.particles) {
        EXPECT_NEAR((q.position - Vec3{2.5f, 1, 0}).Length(), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(q.size, 0.4f);
    }

    // Bottom first: the panel, the coin the sprite drew, the caption.
    ASSERT_EQ(list.overlay.size(), 3u);
    const auto* panel = std::get_if<ScreenRect>(&list.overlay[0]);
    ASSERT_NE(panel, nullptr);
    // In pixels the panel starts at 140 * 0.2 = 28 and is 160 wide. Its corner radius of 24 canvas
    // units becomes 4.8.
    EXPECT_NEAR(panel->x, 140 * 0.2f, 1e-3f);
    EXPECT_NEAR(panel->width, 800 * 0.2f, 1e-3f);
    EXPECT_NEAR(panel->cornerRadius, 24 * 0.2f, 1e-3f);
    EXPECT_EQ(panel->color, TinyScene::PANEL);

    // One list has been built, so the painter ran once; running frames does not call it.
    ASSERT_EQ(s.coinFrames.size(), 1u);
    EXPECT_FLOAT_EQ(s.coinFrames[0].scale, 0.2f);
    EXPECT_EQ(s.coinFrames[0].color, TinyScene::COIN);
    EXPECT_NEAR(s.coinFrames[0].rect.Center().x, (140 + 150) * 0.2f, 1e-3f);

    const auto* caption = std::get_if<ScreenText>(&list.overlay[2]);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "GO");
    // The font size of 200 becomes 40 pixels and the outline of 10 becomes 2: lengths inside a
    // widget scale just as its position does.
    EXPECT_NEAR(caption->size, 40.0f, 1e-3f);
    EXPECT_NEAR(caption->outlineWidth, 2.0f, 1e-3f);
    EXPECT_NEAR(caption->x, (140 + 500) * 0.2f, 1e-3f);
    // The anchor's y is the middle of the text block: the panel's lower edge at 150 plus 150
    // inside it makes 300 canvas units.
    EXPECT_NEAR(caption->y, 300 * 0.2f, 1e-3f);
}

TEST(SceneDraw, HiddenThingsStayOutAndTheSettingsCanBeAbsent) {
    TinyScene s;
    s.box->SetActive(false);
    s.sparkles->SetEnabled(false);
    s.settings->SetEnabled(false);
    // A switched-off node and a switched-off component have to work alike: the box and the coin
    // are hidden through their nodes, the sparkles and the settings through their components.
    s.scene.FindNode("Coin")->SetActive(false);
    DrawList list = BuildSceneDraw(s.scene);
    EXPECT_TRUE(list.meshes.empty());
    EXPECT_TRUE(list.particles.empty());
    EXPECT_EQ(list.environment.seaDeep, Environment().seaDeep);
    EXPECT_EQ(list.overlay.size(), 2u);
    // The sprite's painter must not even be called for a hidden image.
    EXPECT_TRUE(s.coinFrames.empty());
}

TEST(SceneDraw, WithoutAMainCameraOnlyTheSkyAndTheWidgetsAreLeft) {
    TinyScene s;
    // The box and the sparkles are still active here; they drop out only because no camera can
    // show them. The widgets are placed in screen space and need none.
    s.camera->SetEnabled(false);
    DrawList list = BuildSceneDraw(s.scene);
    EXPECT_TRUE(list.meshes.empty());
    EXPECT_TRUE(list.particles.empty());
    EXPECT_FALSE(list.environment.sea);
    EXPECT_EQ(list.overlay.size(), 3u);
}

TEST(SceneDraw, ImagesWithoutAKnownSpriteAreRoundedRectanglesThinBarsArePills) {
    TinyScene s;
    SceneNode& canvas = *s.scene.FindNode("Canvas");
    SceneNode& bar = canvas.CreateChild("Bar");
    Place(bar, {540, 1000}, {900, 30});
    bar.AddComponent<Image>().SetSprite("no such sprite");
    DrawList list = BuildSceneDraw(s.scene);
    // The bar was added to the canvas last, so it lies on top and ends the overlay.
    const auto* r = std::get_if<ScreenRect>(&list.overlay.back());
    ASSERT_NE(r, nullptr);
    // Half of the bar's height, 15, is less than the usual radius of 24, so the ends become half
    // circles. An unknown sprite name falls back to this plain rectangle.
    EXPECT_NEAR(r->cornerRadius, 15 * 0.2f, 1e-3f);
}

TEST(SceneDraw, TextsSitInTheirRectangleAsTheirAlignmentSays) {
    struct Case {
        TextAlignment alignment;
        float x; // expected anchor, canvas units of a rectangle from (100, 100) to (500, 300)
        float y; // expected block centre
        TextAlign align;
    };
    // Two lines of 50 units each, counted without a font: half the block is 50.
    const Case cases[] = {
        {TextAlignment::UpperLeft, 100, 250, TextAlign::Left},
        {TextAlignment::UpperCenter, 300, 250, TextAlign::Center},
        {TextAlignment::UpperRight, 500, 250, TextAlign::Right},
        {TextAlignment::MiddleLeft, 100, 200, TextAlign::Left},
        {TextAlignment::MiddleCenter, 300, 200, TextAlign::Center},
        {TextAlignment::MiddleRight, 500, 200, TextAlign::Right},
        {TextAlignment::LowerLeft, 100, 150, TextAlign::Left},
        {TextAlignment::LowerCenter, 300, 150, TextAlign::Center},
        {TextAlignment::LowerRight, 500, 150, TextAlign::Right},
    };
    for (const Case& c : cases) {
        Scene scene;
        // At 1080 by 1920 one canvas unit is one pixel, so the table's numbers can be compared
        // without scaling.
        SetSceneScreenSize(scene, {1080, 1920});
        SceneNode& canvas = scene.CreateNode("Canvas");
        canvas.AddComponent<Canvas>();
        SceneNode& label = canvas.CreateChild("Label");
        Place(label, {300, 200}, {400, 200});
        Text& text = label.AddComponent<Text>();
        text.SetText("3/5\n+2");
        text.SetFontSize(50);
        text.SetAlignment(c.alignment);
        DrawList list = BuildSceneDraw(scene);
        ASSERT_EQ(list.overlay.size(), 1u);
        const auto& t = std::get<ScreenText>(list.overlay[0]);
        EXPECT_NEAR(t.x, c.x, 1e-3f) << static_cast<int>(c.alignment);
        // The rectangle's top is at 300, so an upper block of two lines has its centre at 300 - 50
        // = 250, and a lower one at 100 + 50 = 150.
        EXPECT_NEAR(t.y, c.y, 1e-3f) << static_cast<int>(c.alignment);
        EXPECT_EQ(t.align, c.align) << static_cast<int>(c.alignment);
        EXPECT_EQ(t.outlineWidth, 0.0f);
    }
}

TEST(SceneDraw, AFadedLabelTakesItsOutlineWithIt) {
    TinyScene s;
    Text& text = *s.scene.FindNode("Caption")->GetComponent<Text>();
    text.SetAlpha(0.25f);
    DrawList list = BuildSceneDraw(s.scene);
    const auto& t = std::get<ScreenText>(list.overlay[2]);
    // The text's alpha must reach the outline too, or a fading label would leave its rim behind.
    EXPECT_FLOAT_EQ(t.outlineColor.a, 0.25f);
    text.SetAlpha(0.0f);
    // A text that is fully transparent is left out of the list, leaving the panel and the coin.
    EXPECT_EQ(BuildSceneDraw(s.scene).overlay.size(), 2u);
}

TEST(SceneDraw, LightTextsWithoutAnOutlineOfTheirOwnGetTheSettingsRim) {
    TinyScene s;
    // This is a share of the text's size and not a width in canvas units, unlike
    // TextOutline::width.
    s.settings->lightTextOutline = 0.1f;
    s.settings->lightTextOutlineColor = Color::Hex(0x102030);
    SceneNode& canvas = *s.scene.FindNode("Canvas");
    auto label = [&](const char* name, Color color) {
        SceneNode& node = canvas.CreateChild(name);
        Place(node, {540, 1500}, {600, 200});
        Text& text = node.AddComponent<Text>();
        text.SetText(name);
        text.SetFontSize(100);
        text.SetColor(color);
    };
    // Both labels are added to the canvas after the panel, which puts them at overlay indices 3
    // and 4.
    label("light", Color::Hex(0xffd23a));
    label("dark", Color::Hex(0x203050));
    DrawList list = BuildSceneDraw(s.scene);
    ASSERT_EQ(list.overlay.size(), 5u);
    const auto& caption = std::get<ScreenText>(list.overlay[2]);
    const auto& light = std::get<ScreenText>(list.overlay[3]);
    const auto& dark = std::get<ScreenText>(list.overlay[4]);
    // The settings would give the caption 200 * 0.2 * 0.1 = 4 pixels, so a width of 2 can only
    // come from its own TextOutline.
    EXPECT_NEAR(caption.outlineWidth, 2.0f, 1e-3f); // its own outline wins
    // The size in pixels is 100 * 0.2 = 20, and a tenth of it is 2.
    EXPECT_NEAR(light.outlineWidth, 100 * 0.2f * 0.1f, 1e-3f);
    EXPECT_EQ(light.outlineColor, Color::Hex(0x102030));
    EXPECT_EQ(dark.outlineWidth, 0.0f);
}

// The window keeps one list and rebuilds it each frame: in its own storage, with nothing
// left over from the frame before, exactly as a fresh list would read.
TEST(SceneDraw, AListRebuiltInPlaceKeepsItsStorageAndReadsAsAFreshOne) {
    TinyScene s;
    DrawList kept;
    BuildSceneDraw(s.scene, kept);
    ASSERT_EQ(kept.meshes.size(), 1u);
    ASSERT_EQ(kept.overlay.size(), 3u);
    // These addresses show whether the vectors were reallocated. The comparison needs the next
    // build to hold no more items than this one, so the text may change in between but nothing may
    // be added.
    const MeshDraw* meshes = kept.meshes.data();
    const ParticleQuad* particles = kept.particles.data();
    const OverlayItem* overlay = kept.overlay.data();

    auto sameAsFresh = [&] {
        // The fresh list is built from the same scene with no frame run in between, so time and
        // particles have to agree. A failed ASSERT in here leaves only the lambda.
        DrawList fresh = BuildSceneDraw(s.scene);
        EXPECT_EQ(kept.environment.seaDeep, fresh.environment.seaDeep);
        EXPECT_EQ(kept.environment.sea, fresh.environment.sea);
        EXPECT_FLOAT_EQ(kept.time, fresh.time);
        EXPECT_EQ(std::vector<float>(kept.camera.view.m, kept.camera.view.m + 16),
                  std::vector<float>(fresh.camera.view.m, fresh.camera.view.m + 16));
        ASSERT_EQ(kept.meshes.size(), fresh.meshes.size());
        for (size_t i = 0; i < kept.meshes.size(); ++i)
            EXPECT_EQ(kept.meshes[i].mesh, fresh.meshes[i].mesh);
        EXPECT_EQ(kept.particles.size(), fresh.particles.size());
        ASSERT_EQ(kept.overlay.size(), fresh.overlay.size());
        for (size_t i = 0; i < kept.overlay.size(); ++i) {
            // The kinds must match before the texts are compared, because std::get throws when the
            // variant holds another type.
            ASSERT_EQ(kept.overlay[i].index(), fresh.overlay[i].index());
            if (const auto* t = std::get_if<ScreenText>(&kept.overlay[i])) {
                EXPECT_EQ(t->text, std::get<ScreenText>(fresh.overlay[i]).text);
            }
        }
    };

    // New text on the same widgets tells a real rebuild from a list that was merely left as it
    // was.
    s.scene.FindNode("Caption")->GetComponent<Text>()->SetText("GO AGAIN");
    FixedStepRunner(s.scene).RunFrames(3);
    BuildSceneDraw(s.scene, kept);
    EXPECT_EQ(kept.meshes.data(), meshes);
    EXPECT_EQ(kept.particles.data(), particles);
    EXPECT_EQ(kept.overlay.data(), overlay);
    EXPECT_EQ(std::get<ScreenText>(kept.overlay[2]).text, "GO AGAIN");
    sameAsFresh();

    // Fewer things and no settings or camera: the leftovers of the busier frame are gone.
    s.box->SetActive(false);
    s.scene.FindNode("Coin")->SetActive(false);
    s.settings->SetEnabled(false);
    // Here the camera's node is switched off and not the component; either way the scene has no
    // main camera.
    s.camera->Node().SetActive(false);
    FixedStepRunner(s.scene).RunFrames(1);
    BuildSceneDraw(s.scene, kept);
    EXPECT_TRUE(kept.meshes.empty());
    EXPECT_TRUE(kept.particles.empty());
    // Only the panel and the caption remain of the three items from the build before.
    EXPECT_EQ(kept.overlay.size(), 2u);
    EXPECT_EQ(kept.environment.seaDeep, Environment().seaDeep);
    EXPECT_FALSE(kept.environment.sea);
    sameAsFresh();
}

TEST(SceneDraw, AButtonHeldDownDrawsSquashedTowardItsMiddle) {
    TinyScene s;
    SceneNode& panel = *s.scene.FindNode("Panel");
    panel.AddComponent<Button>();
    DrawList before = BuildSceneDraw(s.scene);
    Pointer& finger = s.scene.System<InputSystem>().GetPointer();
    Vec2 middle{540 * 0.2f, 300 * 0.2f};
    // The pointer works in screen pixels, so the panel's middle is (108, 60). The press takes
    // effect only in the frame that runs next.
    finger.Press(middle);
    FixedStepRunner(s.scene).RunFrames(1);
    DrawList held = BuildSceneDraw(s.scene);
    const auto& a = std::get<ScreenRect>(before.overlay[0]);
    const auto& b = std::get<ScreenRect>(held.overlay[0]);
    // The panel is 160 pixels wide at rest, so it has to shrink below 155.2. The next check keeps
    // its middle in place, which rules out shrinking toward a corner.
    EXPECT_LT(b.width, a.width * 0.97f);
    EXPECT_NEAR(b.x + b.width / 2, a.x + a.width / 2, 1e-3f);
    EXPECT_LT(std::get<ScreenText>(held.overlay[2]).size, std::get<ScreenText>(before.overlay[2]).size);
    // The coin on the button is squashed with it.
    EXPECT_LT(s.coinFrames.back().rect.Width(), s.coinFrames.front().rect.Width());

    // Slid off the button, the press no longer holds it.
    finger.Move({200, 370});
    // The panel covers x from 28 to 188 and y from 30 to 90, so (200, 370) is outside it. The
    // pointer is still down; leaving the button is enough to restore the width.
    FixedStepRunner(s.scene).RunFrames(1);
    EXPECT_FLOAT_EQ(std::get<ScreenRect>(BuildSceneDraw(s.scene).overlay[0]).width, a.width);
}

TEST(SceneDraw, TheFrameRendersOffscreenWithEveryPartWhereTheSceneHasIt) {
    std::unique_ptr<OffscreenContext> gl = OffscreenContext::Create(W, H);
    if (!gl)
        GTEST_SKIP() << "no offscreen OpenGL ES 3 here (EGL surfaceless platform); scene render not checked";
    gl->Bind();
    std::unique_ptr<Renderer> renderer = Renderer::Create();
    ASSERT_NE(renderer, nullptr);
    TinyScene s;
    // The list is built with the renderer's own font, so the text is laid out with the metrics it
    // is drawn with.
    renderer->Render(BuildSceneDraw(s.scene, renderer->Font()), W, H);
    PixelImage image = gl->ReadPixels();
    // Deleting GL objects needs a current context, so the renderer goes while gl is still alive.
    // The pixels have already been copied into image.
    renderer.reset();

    auto screen = [&](Vec3 world) {
        Vec3 p = s.camera->WorldToScreenPoint(world);
        // Screen points count y up from the bottom while image rows count down from the top, hence
        // H - 1 - y.
        return image.At(static_cast<int>(p.x), H - 1 - static_cast<int>(p.y));
    };
    // The box's centre is at 0.5 and half its side is 0.75, so y = 1.25 is the middle of its top
    // face, which the camera sees from above.
    Color box = screen({0, 1.25f, 0});
    EXPECT_GT(box.r, box.g + 0.3f);
    Color sparkle = screen({2.5f, 1, 0});
    EXPECT_GT(sparkle.r + sparkle.g + sparkle.b, 2.4f);

    auto pixel = [&](float cx, float cy) {
        return image.At(static_cast<int>(cx * 0.2f), H - 1 - static_cast<int>(cy * 0.2f));
    };
    // The caption's rectangle ends at x = 890 and the panel at 940, so 900 shows bare panel.
    Color panel = pixel(900, 200);
    EXPECT_GT(panel.g, panel.r + 0.3f);
    // This is the coin's centre: 140 + 150 across and 150 + 150 up.
    Color coin = pixel(290, 300);
    EXPECT_GT(coin.r, 0.8f);
    EXPECT_LT(coin.b, 0.4f);
    // The caption's letters: white pixels inside its rectangle.
    int white = 0;
    // The window is centred on the caption's middle at (640, 300), in canvas units.
    for (int y = 260; y < 340; ++y)
        for (int x = 500; x < 780; ++x) {
            Color c = image.At(static_cast<int>(x * 0.2f), H - 1 - static_cast<int>(y * 0.2f));
            white += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
        }
    EXPECT_GT(white, 20);
}

} // namespace
} // namespace dh
