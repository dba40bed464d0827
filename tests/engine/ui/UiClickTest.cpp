/*
 * Presses and releases the pointer over two buttons and checks which click listeners run, how
 * often and in what order, and how a button colours its graphic. The click tests share one path:
 * pointer calls are made, the runner steps a frame, and only then are the counters or journals
 * filled by the listeners compared. Listeners are added before the frame that should reach them,
 * and the counters belong to the fixture, so a test that runs several cases has to reset them
 * itself.
 */
#include "engine/input/InputActionAsset.h"
#include "engine/input/PointerActionsText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

#include <functional>

namespace dh {
namespace {

using test::AddButton;
using test::AddImage;

// Two buttons side by side: "ok" centred at (300, 500), "no" at (700, 500), each 200 x 100.
class UiClick : public test::UiScene {
protected:
    // The canvas is a member of the base fixture and so exists by now. The listeners capture the
    // fixture and count in its fields, which lets a test read the totals without adding listeners
    // of its own.
    void SetUp() override {
        ok = AddButton(canvas, "ok", {300, 500}, {200, 100}).GetComponent<Button>();
        no = AddButton(canvas, "no", {700, 500}, {200, 100}).GetComponent<Button>();
        ok->OnClick().Add([this] { ++okClicks; });
        no->OnClick().Add([this] { ++noClicks; });
    }
    Button* ok = nullptr;
    Button* no = nullptr;
    int okClicks = 0;
    int noClicks = 0;
};

// Screen points. At the reference size the canvas scale is 1, so they equal the canvas units used
// in SetUp. The "ok" button spans y 450 to 550, which leaves EMPTY at 1500 far above both buttons.
const Vec2 OK{300, 500};
const Vec2 NO{700, 500};
const Vec2 EMPTY{300, 1500};

TEST_F(UiClick, AClickIsAPressAndAReleaseOnTheSameClickableButton) {
    using Step = std::function<void(Pointer&, Button & ok)>;
    // Each row is a script: its steps run in order on the "ok" button, and the two counts are the
    // totals expected at the end.
    struct Case {
        const char* name;
        std::vector<Step> frames; // one frame is stepped after each
        int okClicks;
        int noClicks;
    } cases[] = {
        {"press and release on it",
         {[](Pointer& p, Button&) { p.Press(OK); }, [](Pointer& p, Button&) { p.Release(OK); }},
         1,
         0},
        {"a tap within one frame",
         {[](Pointer& p, Button&) {
             p.Press(OK);
             p.Release(OK);
         }},
         1,
         0},
        {"two taps within one frame",
         {[](Pointer& p, Button&) {
             // Two clicks from one frame mean that every press and release counts in turn;
             // comparing the pointer's state between frames would miss both taps.
             p.Press(OK);
             p.Release(OK);
             p.Press(OK);
             p.Release(OK);
         }},
         2,
         0},
        {"slid off before the release",
         {[](Pointer& p, Button&) { p.Press(OK); }, [](Pointer& p, Button&) { p.Move(EMPTY); },
          [](Pointer& p, Button&) { p.Release(EMPTY); }},
         0,
         0},
        {"slid off and back on",
         {[](Pointer& p, Button&) { p.Press(OK); }, [](Pointer& p, Button&) { p.Move(EMPTY); },
          [](Pointer& p, Button&) { p.Release(OK); }},
         1,
         0},
        {"pressed elsewhere, released on it",
         {[](Pointer& p, Button&) { p.Press(EMPTY); }, [](Pointer& p, Button&) { p.Release(OK); }},
         0,
         0},
        {"pressed on one button, released on the other",
         {[](Pointer& p, Button&) { p.Press(OK); }, [](Pointer& p, Button&) { p.Release(NO); }},
         0,
         0},
        {"made unclickable while held",
         {[](Pointer& p, Button&) { p.Press(OK); },
          [](Pointer& p, Button& b) {
              // Changed before the release but after the press was seen, so the button must be
              // clickable at the release as well as at the press.
              b.SetInteractable(false);
              p.Release(OK);
          }},
         0,
         0},
        {"hidden while held",
         {[](Pointer& p, Button&) { p.Press(OK); },
          [](Pointer& p, Button& b) {
              b.Node().SetActive(false);
              p.Release(OK);
          }},
         0,
         0},
        {"hidden and shown again while held",
         {[](Pointer& p, Button&) { p.Press(OK); }, [](Pointer&, Button& b) { b.Node().SetActive(false); },
          [](Pointer& p, Button& b) {
              // The button spent a whole frame hidden, yet the held press still counts: hiding
              // does not cancel it, only being hidden at the release does.
              b.Node().SetActive(true);
              p.Release(OK);
          }},
         1,
         0},
        {"pressed while unclickable, released when clickable",
         {[](Pointer& p, Button& b) {
              // The mirror of the row that turns unclickable while held: a press made now is not
              // made good by the button becoming clickable later.
              b.SetInteractable(false);
              p.Press(OK);
          },
          [](Pointer& p, Button& b) {
              b.SetInteractable(true);
              p.Release(OK);
          }},
         0,
         0},
        {"a release with no press first", {[](Pointer& p, Button&) { p.Release(OK); }}, 0, 0},
    };
    for (const Case& c : cases) {
        // The rows share one pair of buttons, and some leave "ok" hidden or not interactable, so
        // it is restored before each.
        okClicks = noClicks = 0;
        ok->SetInteractable(true);
        ok->Node().SetActive(true);
        for (const Step& step : c.frames) {
            step(pointer, *ok);
            runner.RunFrames(1);
        }
        // The counts are read after this extra release, so a release with nothing held must add no
        // click. It also leaves the pointer up and off the buttons for the next row.
        pointer.Release(EMPTY);
        runner.RunFrames(1);
        EXPECT_EQ(okClicks, c.okClicks) << c.name;
        EXPECT_EQ(noClicks, c.noClicks) << c.name;
    }
}

TEST_F(UiClick, ACaptionOnTheButtonStillLetsItClick) {
    // The caption has no rectangle and takes the button's, so as a target it covers the whole
    // button and is what the pointer hits. The click has to find its way up to the button.
    SceneNode& caption = ok->Node().CreateChild("caption");
    caption.AddComponent<Text>().SetRaycastTarget(true);
    pointer.Press(OK);
    pointer.Release(OK);
    runner.RunFrames(1);
    EXPECT_EQ(okClicks, 1);
}

TEST_F(UiClick, ListenersRunInTheOrderAddedAndRemovedOnesDoNot) {
    std::vector<std::string> heard;
    ok->OnClick().Add([&] { heard.push_back("a"); });
    // Add returns the handle that Remove needs. Taking out the middle listener shows that its
    // neighbours keep their order.
    auto b = ok->OnClick().Add([&] { heard.push_back("b"); });
    ok->OnClick().Add([&] { heard.push_back("c"); });
    EXPECT_TRUE(ok->OnClick().Remove(b));
    pointer.Press(OK);
    pointer.Release(OK);
    runner.RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
}

// Notes each update, to show clicks come first in a frame.
class UpdateNote : public Component {
public:
    // Keeps a reference, not a copy, so the journal has to be alive whenever a frame runs.
    explicit UpdateNote(std::vector<std::string>& j) : journal(j) {}
    void OnUpdate() override { journal.push_back("update"); }
    std::vector<std::string>& journal;
};

TEST_F(UiClick, ClicksArriveBeforeTheFramesUpdates) {
    std::vector<std::string> journal;
    canvas.AddComponent<UpdateNote>(journal);
    ok->OnClick().Add([&] { journal.push_back("click"); });
    // A first frame gets the new component going; its notes are cleared so that the journal holds
    // exactly one frame.
    runner.RunFrames(1);
    journal.clear();
    pointer.Press(OK);
    pointer.Release(OK);
    runner.RunFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"click", "update"}));
}

TEST_F(UiClick, APressCallbackCanTellAPressOnAWidgetFromAPressOnTheBoard) {
    auto actions = InputActionAsset::FromJson(scene.System<InputSystem>(), test::POINTER_ACTIONS);
    std::vector<bool> overUi;
    // The question is asked inside the callback, while the press is being handled, not after the
    // frame.
    actions->FindAction("Game/Down")->Performed().Add([&](const InputCallbackContext&) {
        overUi.push_back(ui.IsPointerOverUi());
    });
    actions->Enable();
    // All three taps fall in one frame. The answers must follow each press's own position: using
    // the last one, NO, would give true three times.
    for (Vec2 at : {OK, EMPTY, NO}) {
        pointer.Press(at);
        pointer.Release(at);
    }
    runner.RunFrames(1);
    EXPECT_EQ(overUi, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(noClicks, 1);
}

TEST_F(UiClick, TheStateColourTintsTheTargetGraphic) {
    Image& own = *ok->Node().GetComponent<Image>();
    ok->SetDisabledColor({0.5f, 0.5f, 0.5f, 1});
    ok->SetInteractable(false);
    EXPECT_EQ(own.Tint(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(own.GetColor(), Color::White()); // the authored colour is left alone
    ok->SetInteractable(true);
    EXPECT_EQ(own.Tint(), Color::White());

    Image& icon = *AddImage(ok->Node(), "icon", {100, 50}, {40, 40}).GetComponent<Image>();
    // Moving the target hands the tint over: the icon takes the state colour and the button's own
    // image goes back to white.
    ok->SetTargetGraphic(&icon);
    ok->SetNormalColor({1, 0, 0, 1});
    EXPECT_EQ(icon.Tint(), Color(1, 0, 0, 1));
    EXPECT_EQ(own.Tint(), Color::White());
    // Null means the image on the button's own node, which picks up the red normal colour set
    // while the icon was the target.
    ok->SetTargetGraphic(nullptr);
    EXPECT_EQ(own.Tint(), Color(1, 0, 0, 1));
    EXPECT_EQ(icon.Tint(), Color::White());
}

} // namespace
} // namespace dh
