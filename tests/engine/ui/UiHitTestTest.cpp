/*
 * Checks which graphic takes the pointer at a screen point, and whether a button there can be
 * clicked. A table of cases builds the same small widget tree in a new scene, changes one thing
 * and asks the UI system three related questions about one point. A last test goes through the
 * real pointer and the frame runner instead.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

#include <functional>

namespace dh {
namespace {

using test::AddButton;
using test::AddImage;

// Bottom to top: "under" and "panel" (both 400 x 400 at the centre of the screen),
// in the panel a "button" (200 x 100) with a "label" on it. Rows change one thing.
class UiHitTest : public test::UiScene {
protected:
    struct Parts {
        SceneNode& under;
        SceneNode& panel;
        SceneNode& button;
        SceneNode& label;
    };

    // Takes any root, so it serves both the fixture's canvas and the scenes made per row. The
    // panel's lower-left corner is at (340, 760), so the button at (200, 200) inside it is centred
    // on (540, 960) and spans (440, 910) to (640, 1010). The label has no rectangle and covers the
    // same area, but text is not a target unless told to be.
    static Parts Build(SceneNode& root) {
        SceneNode& under = AddImage(root, "under", {540, 960}, {400, 400});
        SceneNode& panel = AddImage(root, "panel", {540, 960}, {400, 400});
        SceneNode& button = AddButton(panel, "button", {200, 200}, {200, 100});
        SceneNode& label = button.CreateChild("label");
        label.AddComponent<Text>().SetText("Go");
        return {under, panel, button, label};
    }
};

TEST_F(UiHitTest, TheTopMostVisibleTargetTakesThePointer) {
    const Vec2 centre{540, 960};
    struct Case {
        const char* name;
        // Null leaves the tree as built.
        std::function<void(Scene&, Parts&)> change;
        // The edge counts as inside: x 440 hits the button and x 439 falls through to the panel.
        Vec2 at;
        const char* hit; // "": nothing
        bool clickable;
    } cases[] = {
        {"as built", nullptr, centre, "button", true},
        {"on the button's edge", nullptr, {440, 910}, "button", true},
        {"just off the button", nullptr, {439, 960}, "panel", false},
        {"outside every widget", nullptr, {100, 100}, "", false},
        {"button hidden", [](Scene&, Parts& p) { p.button.SetActive(false); }, centre, "panel", false},
        {"button's image disabled",
         [](Scene&, Parts& p) { p.button.GetComponent<Image>()->SetEnabled(false); }, centre, "panel", false},
        {"button not interactable",
         [](Scene&, Parts& p) { p.button.GetComponent<Button>()->SetInteractable(false); }, centre, "button",
         false},
        {"button component disabled",
         [](Scene&, Parts& p) { p.button.GetComponent<Button>()->SetEnabled(false); }, centre, "button",
         false},
        {"button's image not a target",
         [](Scene&, Parts& p) { p.button.GetComponent<Image>()->SetRaycastTarget(false); }, centre, "panel",
         false},
        {"button's image fully transparent",
         [](Scene&, Parts& p) { p.button.GetComponent<Image>()->SetAlpha(0); }, centre, "panel", false},
        {"label made a target: it clicks its button",
         [](Scene&, Parts& p) { p.label.GetComponent<Text>()->SetRaycastTarget(true); }, centre, "label",
         true},
        {"panel hidden: what lay beneath", [](Scene&, Parts& p) { p.panel.SetActive(false); }, centre,
         "under", false},
        {"panel faded out by its group",
         [](Scene&, Parts& p) { p.panel.AddComponent<CanvasGroup>().SetAlpha(0); }, centre, "under", false},
        {"canvas disabled",
         [](Scene&, Parts& p) { p.panel.GetComponentInParent<Canvas>()->SetEnabled(false); }, centre, "",
         false},
        {"a later sibling covers the button",
         [](Scene&, Parts& p) {
             // Added to the canvas after the panel, so it lies above the panel and everything in
             // it, small as it is.
             AddImage(*p.panel.Parent(), "cover", {540, 960}, {50, 50});
         },
         centre, "cover", false},
        {"a later canvas covers the button",
         [](Scene& s, Parts&) {
             // With equal sort orders the canvas made later is on top.
             AddImage(test::MakeCanvas(s, "Top"), "sheet", {540, 960}, {1080, 1920});
         },
         centre, "sheet", false},
        {"a later canvas sorted below stays under the button",
         [](Scene& s, Parts&) {
             // Sort order is compared before age: at -1 this newer, screen-filling sheet loses to
             // the older canvas.
             SceneNode& below = test::MakeCanvas(s, "Below");
             below.GetComponent<Canvas>()->SetSortOrder(-1);
             AddImage(below, "sheet", {540, 960}, {1080, 1920});
         },
         centre, "button", true},
        {"an earlier canvas sorted above covers the button",
         [](Scene& s, Parts& p) {
             p.panel.GetComponentInParent<Canvas>()->SetSortOrder(-1);
             AddImage(test::MakeCanvas(s, "Top"), "sheet", {540, 960}, {1080, 1920});
         },
         centre, "sheet", false},
    };
    for (const Case& c : cases) {
        // Rows add nodes, canvases and components that are not undone, so each gets its own scene
        // and the fixture's is left unused.
        Scene fresh;
        fresh.System<UiSystem>();
        Parts parts = Build(test::MakeCanvas(fresh, "Canvas"));
        if (c.change)
            c.change(fresh, parts);
        UiSystem& u = fresh.System<UiSystem>();
        Graphic* hit = u.HitTest(c.at);
        EXPECT_EQ(hit ? hit->Node().Name() : "", c.hit) << c.name;
        EXPECT_EQ(u.IsOverUi(c.at), hit != nullptr) << c.name;
        // Being hit and being clickable are separate answers. A button that is not interactable
        // still takes the pointer and shields the panel, but gives null here; a label made a
        // target is the hit, while the answer is the button above it in the tree.
        EXPECT_EQ(u.ClickableButtonAt(c.at), c.clickable ? parts.button.GetComponent<Button>() : nullptr)
            << c.name;
    }
}

TEST_F(UiHitTest, PointerOverUiFollowsThePointer) {
    Build(canvas);
    // Unlike the table, this asks without a point: the system uses the pointer's position, read
    // after a frame has run.
    pointer.Move(540, 960);
    runner.RunFrames(1);
    EXPECT_TRUE(ui.IsPointerOverUi());
    pointer.Move(10, 10);
    runner.RunFrames(1);
    EXPECT_FALSE(ui.IsPointerOverUi());
}

} // namespace
} // namespace dh
