/*
 * Checks where rectangles land on the screen, how canvases scale to it, and what the draw list
 * holds. Tests build nodes under the fixture's canvas, set a screen size where it matters, and
 * compare screen rectangles worked out by hand. Results are in screen pixels, while positions and
 * sizes are given in canvas units, so the canvas scale links the two. One system serves all
 * canvases, so a new screen size reaches each of them.
 */
#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

#include <cmath>
#include <limits>

namespace dh {
namespace {

using test::AddImage;
using test::MakeCanvas;
using test::Place;

class UiLayout : public test::UiScene {};

::testing::AssertionResult Near(const Rect& actual, const Rect& expected) {
    // Compares corners to within a hundredth of a pixel, which absorbs float rounding. A NaN
    // coordinate fails, since comparisons with NaN are false.
    auto close = [](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; };
    if (close(actual.min, expected.min) && close(actual.max, expected.max))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.min.x << ", " << actual.min.y << ")-(" << actual.max.x << ", " << actual.max.y
           << ") instead of (" << expected.min.x << ", " << expected.min.y << ")-(" << expected.max.x << ", "
           << expected.max.y << ")";
}

TEST_F(UiLayout, RectanglesFollowAnchorsPivotPositionAndSize) {
    // Size is the anchors' span of the parent plus sizeDelta, and the pivot is the point of the
    // rectangle that the position places. Stretched with a margin: 1080 - 40 = 1040 wide, centred,
    // so x runs from 20 to 1060. Upper-right corner: the pivot lands on (1070, 1910) and the
    // rectangle extends 100 left and down from it.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected;
    } cases[] = {
        {"defaults", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {{490, 910}, {590, 1010}}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {{10, 20}, {110, 70}}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {{970, 1810}, {1070, 1910}}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {{20, 20}, {1060, 1900}}},
        {"bar along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {{0, 1720}, {1080, 1920}}},
        {"pivot at its upper-left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {200, 100},
         {{540, 860}, {740, 960}}},
    };
    SceneNode& node = canvas.CreateChild("w");
    auto& rt = node.AddComponent<RectTransform>();
    // One rectangle serves all rows. Each row sets all five properties, so nothing carries over
    // from the one before.
    for (const Case& c : cases) {
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.position);
        rt.SetSizeDelta(c.sizeDelta);
        EXPECT_TRUE(Near(rt.ScreenRect(), c.expected)) << c.name;
    }
}

TEST_F(UiLayout, ChildrenPlaceInsideTheirParentAndPlainNodesPassItOn) {
    SceneNode& panel = canvas.CreateChild("panel");
    Place(panel, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    SceneNode& group = panel.CreateChild("group"); // no rectangle of its own
    SceneNode& corner = AddImage(group, "corner", {0, 0}, {50, 50});
    // Replaces the placement AddImage gave, reusing the same component. The group passes on the
    // panel's (100, 100) to (300, 300), so the upper-right corner is at 300 and the image starts
    // at 250.
    Place(corner, {1, 1}, {1, 1}, {0, 0}, {50, 50});

    EXPECT_TRUE(Near(ui.NodeRect(canvas), {{0, 0}, {1080, 1920}}));
    EXPECT_TRUE(Near(ui.NodeRect(group), {{100, 100}, {300, 300}}));
    EXPECT_TRUE(Near(corner.GetComponent<Image>()->ScreenRect(), {{250, 250}, {300, 300}}));
}

TEST_F(UiLayout, CanvasesScaleToTheScreenByTheSmallerRatio) {
    // The scale is the smaller of width / 1080 and height / 1920, and the canvas size is the
    // screen divided by it. For 1536 x 2048 the ratios are 1.422 and 1.067; the second wins and
    // the canvas is 1536 / 1.067 = 1440 wide.
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 canvasSize;
    } cases[] = {
        {{1080, 1920}, 1.0f, {1080, 1920}},
        {{540, 960}, 0.5f, {1080, 1920}},
        {{2160, 3840}, 2.0f, {1080, 1920}},
        {{1080, 2400}, 1.0f, {1080, 2400}},              // a taller phone: more room above and below
        {{1536, 2048}, 2048.0f / 1920.0f, {1440, 1920}}, // a tablet: more room at the sides
        {{1920, 1080}, 0.5625f, {3413.333f, 1920}},      // landscape still shows the whole reference height
    };
    SceneNode& corner = canvas.CreateChild("corner");
    Place(corner, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    SceneNode& middle = canvas.CreateChild("middle");
    Place(middle, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    // The only graphic in the scene, which is why the draw list must have exactly one item; the
    // corner node is a bare rectangle.
    auto& label = middle.AddComponent<Text>();
    label.SetFontSize(40);
    const Canvas& c = *canvas.GetComponent<Canvas>();
    for (const Case& k : cases) {
        ui.SetScreenSize(k.screen);
        std::string at = std::to_string(k.screen.x) + " x " + std::to_string(k.screen.y);
        EXPECT_NEAR(c.ScaleFactor(), k.scale, 1e-5f) << at;
        EXPECT_NEAR(c.Size().x, k.canvasSize.x, 0.01f) << at;
        EXPECT_NEAR(c.Size().y, k.canvasSize.y, 0.01f) << at;
        // Margin and size both scale. At 540 x 960 the margin of 20 becomes 10 and the size 100 x
        // 50, so the corner spans (430, 900) to (530, 950).
        Vec2 max = k.screen - Vec2{20, 20} * k.scale;
        EXPECT_TRUE(Near(ui.NodeRect(corner), {max - Vec2{200, 100} * k.scale, max})) << at;
        Vec2 half = Vec2{150, 150} * k.scale;
        EXPECT_TRUE(Near(ui.NodeRect(middle), {k.screen * 0.5f - half, k.screen * 0.5f + half})) << at;
        auto items = ui.DrawList();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_NEAR(items[0].fontSize, 40 * k.scale, 1e-4f) << at;
    }
}

TEST_F(UiLayout, AConstantPixelCanvasMapsAnchoredPositionsOntoScreenPixels) {
    // Half the reference size, so the fixture's canvas has scale 0.5 and a canvas that ignores
    // scaling gives visibly different results.
    ui.SetScreenSize({540, 960});
    SceneNode& pixels = MakeCanvas(scene, "Panels", CanvasScaling::ConstantPixelSize);
    SceneNode& panel = AddImage(pixels, "panel", {123, 456}, {10, 10});
    EXPECT_TRUE(Near(ui.NodeRect(panel), {{118, 451}, {128, 461}}));

    // Under a scaled canvas the same screen point needs converting first.
    const Canvas& scaled = *canvas.GetComponent<Canvas>();
    // Dividing by the scale of 0.5 gives (540, 960); a widget placed there is centred on this
    // pixel again.
    Vec2 screenPoint{270, 480};
    EXPECT_EQ(scaled.ScreenToCanvas(screenPoint), Vec2(540, 960));
    EXPECT_EQ(scaled.CanvasToScreen(scaled.ScreenToCanvas(screenPoint)), screenPoint);
    SceneNode& label = AddImage(canvas, "label", scaled.ScreenToCanvas(screenPoint), {10, 10});
    EXPECT_EQ(ui.NodeRect(label).Center(), screenPoint);

    // A canvas nested in a scaled one keeps its own scaling.
    SceneNode& nested = canvas.CreateChild("nested");
    // Had it inherited the outer scale, the centre at x 123 would land on 61.5 instead.
    nested.AddComponent<Canvas>().SetScaling(CanvasScaling::ConstantPixelSize);
    SceneNode& inner = AddImage(nested, "inner", {123, 456}, {10, 10});
    EXPECT_TRUE(Near(ui.NodeRect(inner), {{118, 451}, {128, 461}}));
}

TEST_F(UiLayout, AnUnusableScreenSizeIsLoggedAndIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A usable size other than the reference, so that falling back to the default would show as
    // well as accepting the bad one.
    ui.SetScreenSize({720, 1280});
    for (Vec2 bad : {Vec2{0, 100}, Vec2{100, -5}, Vec2{nan, 10}, Vec2{10, inf}}) {
        // A new capture for each size, so an earlier message cannot satisfy a later check.
        LogCapture log;
        ui.SetScreenSize(bad);
        EXPECT_EQ(ui.ScreenSize(), Vec2(720, 1280));
        EXPECT_TRUE(log.Contains("[ui] screen size")) << bad.x << " x " << bad.y;
    }
}

TEST_F(UiLayout, TheDrawListFollowsTheHierarchyWithFinalColours) {
    // At scale 0.5 the font size of 40 must come out as 20.
    ui.SetScreenSize({540, 960});
    AddImage(canvas, "back", {540, 960}, {1080, 1920}).GetComponent<Image>()->SetColor({0, 0, 1, 1});
    SceneNode& panel = canvas.CreateChild("panel");
    // The group's alpha multiplies into what it holds: the red image's 0.8 becomes 0.4.
    panel.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    AddImage(panel, "red", {100, 100}, {50, 50}).GetComponent<Image>()->SetColor({1, 0, 0, 0.8f});
    SceneNode& caption = panel.CreateChild("caption");
    auto& text = caption.AddComponent<Text>();
    text.SetText("Hi");
    text.SetFontSize(40);
    text.SetAlignment(TextAlignment::UpperLeft);
    // Three ways to be left out follow: an inactive node, a disabled image and, further down, a
    // disabled canvas.
    AddImage(panel, "hidden", {0, 0}, {1, 1}).SetActive(false);
    AddImage(panel, "off", {0, 0}, {1, 1}).GetComponent<Image>()->SetEnabled(false);
    SceneNode& button = test::AddButton(canvas, "button", {500, 500}, {200, 100});
    // The image is white, so its final colour is the disabled colour itself.
    button.GetComponent<Button>()->SetInteractable(false);
    SceneNode& closed = MakeCanvas(scene, "Closed");
    AddImage(closed, "unseen", {0, 0}, {10, 10});
    closed.GetComponent<Canvas>()->SetEnabled(false);
    SceneNode& top = MakeCanvas(scene, "Top");
    AddImage(top, "star", {0, 0}, {10, 10}).GetComponent<Image>()->SetSprite("star");

    auto items = ui.DrawList();
    std::vector<std::string> order;
    for (const UiDrawItem& i : items)
        order.push_back(i.graphic->Node().Name());
    // Parents come before children, siblings in the order added, and the later canvas last, so
    // what is drawn on top is at the end.
    EXPECT_EQ(order, (std::vector<std::string>{"back", "red", "caption", "button", "star"}));
    // Stops the test here if items are missing, since the checks below index up to 4.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1].color, Color(1, 0, 0, 0.4f));
    EXPECT_EQ(items[2].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[2].text, "Hi");
    EXPECT_FLOAT_EQ(items[2].fontSize, 20.0f);
    EXPECT_EQ(items[2].alignment, TextAlignment::UpperLeft);
    EXPECT_TRUE(Near(items[2].rect, {{0, 0}, {540, 960}})); // no rectangle: the canvas's
    EXPECT_EQ(items[3].color, Button::DEFAULT_DISABLED_COLOR);
    EXPECT_EQ(items[4].kind, UiDrawItem::Kind::Image);
    EXPECT_EQ(items[4].sprite, "star");
}

} // namespace
} // namespace dh
