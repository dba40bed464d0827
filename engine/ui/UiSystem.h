#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneSystem.h"
#include "engine/ui/Text.h"

#include <string_view>
#include <vector>

namespace dh {

class Button;
class Canvas;
class Graphic;
class SceneNode;

// One graphic as the renderer draws it; views into the widget, valid until it changes.
struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;
    Rect rect;               // screen pixels from the lower-left corner
    Color color;             // the graphic's colour x its button tint x the opacity of its canvas groups
    std::string_view sprite; // Image: sprite name; empty: a plain rectangle of `color`
    std::string_view text;   // Text
    float fontSize = 0.0f;   // Text: screen pixels
    TextAlignment alignment = TextAlignment::MiddleCenter; // Text
};

// The scene's screen-space widgets: screen size, layout, draw order, hit testing and
// button clicks. Reached by scene.System<UiSystem>(); every Canvas creates it.
//
// Its step runs in the input phase, after the input system, and walks the frame's
// pointer changes: a press arms the clickable button under it, a release over the
// same button (still clickable) clicks it. So clicks, like action callbacks, are
// delivered before any update.
class UiSystem : public SceneSystem {
public:
    static constexpr Vec2 DEFAULT_SCREEN_SIZE{1080.0f, 1920.0f};

    explicit UiSystem(Scene& s);

    FramePhase Phase() const override { return FramePhase::Input; }
    void Step(float dt) override;
    void OnUnload() override { armed.Reset(); }

    // Pixels; set by the platform backend when the window or screen changes size.
    Vec2 ScreenSize() const { return screenSize; }
    // Both sides finite and above zero, else logged and ignored.
    void SetScreenSize(Vec2 pixels);

    // A node's rectangle in screen pixels (see RectTransform, Canvas).
    Rect NodeRect(const SceneNode& node) const;
    // Every drawn graphic, bottom first; worked out again at each call, into a list the
    // system keeps so that a frame allocates nothing.
    const std::vector<UiDrawItem>& DrawList() const;
    // The top-most graphic that catches the pointer at a screen point, or none.
    Graphic* HitTest(Vec2 screenPixels) const;
    // The button a press at this point would arm: the nearest button at or above the
    // hit graphic, if it is clickable.
    Button* ClickableButtonAt(Vec2 screenPixels) const;
    bool IsOverUi(Vec2 screenPixels) const { return HitTest(screenPixels) != nullptr; }
    // Whether a widget takes the pointer where it is now; ask it in a press callback
    // to leave a press on a widget to the widget.
    bool IsPointerOverUi() const;

private:
    struct Placed {
        Graphic* graphic;
        Rect rect;
        Color color;
        float scale;
    };
    // Fills `placed`.
    void Collect() const;

    Vec2 screenSize = DEFAULT_SCREEN_SIZE;
    Ref<Button> armed;
    // Kept so that a frame's walk allocates nothing.
    mutable std::vector<const Canvas*> topCanvases;
    mutable std::vector<Placed> placed;
    mutable std::vector<UiDrawItem> drawItems;
};

} // namespace dh
