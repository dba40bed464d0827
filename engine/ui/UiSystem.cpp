/*
 * Places the scene's active widgets on the screen, lists them for the renderer, finds the one at a
 * point and turns press and release pairs into button clicks. Collect is the shared pass: it walks
 * the canvases in draw order and fills `placed`, which DrawList reads forwards and HitTest
 * backwards, so that what is drawn last is hit first. NodeRect works from the parent chain alone
 * and leaves that list as it is. Step carries a press over to its release through `armed`.
 */
#include "engine/ui/UiSystem.h"

#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace dh {

namespace {

struct Frame {
    Rect rect;   // screen pixels
    float scale; // screen pixels per canvas unit
};

// A node's rectangle with `top` (its nearest canvas above, or none) the whole screen:
// the nodes between are placed first, each in the one above it.
Rect PlaceBelow(const SceneNode& node, const SceneNode* top, const Rect& screen, float scale) {
    const SceneNode* parent = node.Parent();
    // The climb ends at the child of `top`. A null `top` works as well, since a root's parent is
    // null; otherwise `top` must be an ancestor of the node.
    const Rect outer = parent != top ? PlaceBelow(*parent, top, screen, scale) : screen;
    const RectTransform* rt = node.GetComponent<RectTransform>();
    return rt ? rt->PlaceIn(outer, scale) : outer;
}

bool HasCanvasAbove(const SceneNode& node) {
    return node.Parent() && node.Parent()->GetComponentInParent<Canvas>() != nullptr;
}

} // namespace

UiSystem::UiSystem(Scene& s) : SceneSystem(s) {
    // Clicks read the pointer changes the input system made this frame, so it must
    // step first: systems step in creation order.
    scene.System<InputSystem>();
}

void UiSystem::SetScreenSize(Vec2 pixels) {
    // Infinity is above zero and NaN fails no comparison with it, so finiteness is tested
    // separately.
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y) || pixels.x <= 0.0f || pixels.y <= 0.0f) {
        LogTagged("ui", "screen size " + std::to_string(pixels.x) + " x " + std::to_string(pixels.y) +
                            " is not usable; kept " + std::to_string(screenSize.x) + " x " +
                            std::to_string(screenSize.y));
        return;
    }
    screenSize = pixels;
}

Rect UiSystem::NodeRect(const SceneNode& node) const {
    const Rect screen({0.0f, 0.0f}, screenSize);
    if (node.GetComponent<Canvas>())
        return screen;
    const SceneNode* top = node.Parent();
    const Canvas* canvas = nullptr;
    // With no canvas found `top` ends as null, and the node is laid out on the bare screen at
    // scale 1.
    while (top && !(canvas = top->GetComponent<Canvas>()))
        top = top->Parent();
    return PlaceBelow(node, top, screen, canvas ? canvas->ScaleFactor() : 1.0f);
}

void UiSystem::Collect() const {
    placed.clear();
    Rect screen({0.0f, 0.0f}, screenSize);
    // The lambda gets itself as `self` in order to recurse. Frame and alpha go by value, so what
    // one child changes does not reach its siblings.
    auto walk = [&](auto& self, const SceneNode& n, Frame f, float alpha) -> void {
        if (!n.ActiveSelf())
            return;
        if (const Canvas* c = n.GetComponent<Canvas>()) {
            if (!c->Enabled())
                return;
            // A nested canvas starts again from the whole screen with its own scale, but keeps the
            // alpha gathered above it.
            f = {screen, c->ScaleFactor()};
        } else if (const RectTransform* rt = n.GetComponent<RectTransform>()) {
            f.rect = rt->PlaceIn(f.rect, f.scale);
        }
        // Groups first: they fade every graphic of their node.
        for (const auto& component : n.Components())
            if (const auto* g = ComponentCast<CanvasGroup>(component.get()); g && g->Enabled())
                alpha *= g->Alpha();
        // A second loop, because a group may stand after the graphic among the components. Groups
        // multiply: two at 0.5 leave a graphic of alpha 0.8 at 0.2.
        for (const auto& component : n.Components())
            if (auto* g = ComponentCast<Graphic>(component.get()); g && g->Enabled()) {
                Color c = g->GetColor() * g->Tint();
                placed.push_back({g, f.rect, c.WithAlpha(c.a * alpha), f.scale});
            }
        for (const auto& child : n.Children())
            self(self, *child, f, alpha);
    };
    std::vector<const Canvas*>& tops = topCanvases;
    tops.clear();
    // Nested canvases are reached by their outer canvas's walk and would be placed twice if listed
    // here. The walk tests only ActiveSelf from the canvas down, so inactive ancestors must be
    // ruled out now.
    for (const Canvas* c : scene.ComponentsOfKind<Canvas>())
        if (c->Node().ActiveInHierarchy() && !HasCanvasAbove(c->Node()))
            tops.push_back(c);
    // By sort order, then as they stand in the scene; a stable insertion sort, for a few.
    auto before = [](const Canvas* a, const Canvas* b) {
        return a->SortOrder() != b->SortOrder() ? a->SortOrder() < b->SortOrder()
                                                : a->Node().ComesBefore(b->Node());
    };
    // Sort orders 2, 0, 1 become 0, 2, 1 and then 0, 1, 2.
    for (size_t i = 1; i < tops.size(); ++i)
        for (size_t j = i; j > 0 && before(tops[j], tops[j - 1]); --j)
            std::swap(tops[j], tops[j - 1]);
    for (const Canvas* c : tops)
        walk(walk, c->Node(), Frame{screen, 1.0f}, 1.0f);
}

const std::vector<UiDrawItem>& UiSystem::DrawList() const {
    Collect();
    std::vector<UiDrawItem>& out = drawItems;
    out.clear();
    for (const Placed& p : placed) {
        UiDrawItem item;
        item.graphic = p.graphic;
        item.rect = p.rect;
        item.color = p.color;
        if (const auto* image = ComponentCast<Image>(p.graphic)) {
            item.kind = UiDrawItem::Kind::Image;
            item.sprite = image->Sprite();
        } else if (const auto* text = ComponentCast<Text>(p.graphic)) {
            item.kind = UiDrawItem::Kind::Text;
            item.text = text->GetText();
            item.fontSize = text->FontSize() * p.scale;
            item.alignment = text->Alignment();
        } else {
            // Other graphics are not drawn, yet they stay in `placed` and can still catch the
            // pointer.
            continue;
        }
        out.push_back(item);
    }
    return out;
}

Graphic* UiSystem::HitTest(Vec2 at) const {
    Collect();
    // A graphic faded to zero alpha lets the press through to what lies beneath.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        if (it->graphic->RaycastTarget() && it->color.a > 0.0f && it->rect.Contains(at))
            return it->graphic;
    return nullptr;
}

Button* UiSystem::ClickableButtonAt(Vec2 at) const {
    Graphic* hit = HitTest(at);
    if (!hit)
        return nullptr;
    // The nearest enabled button decides: if it is not clickable the answer is none, even with a
    // clickable one further up. The climb ends at the first canvas, after that node's own buttons.
    for (const SceneNode* n = &hit->Node(); n; n = n->Parent()) {
        for (Button* b : n->GetComponents<Button>())
            if (b->Enabled())
                return b->IsClickable() ? b : nullptr;
        if (n->GetComponent<Canvas>())
            break;
    }
    return nullptr;
}

bool UiSystem::IsPointerOverUi() const {
    return IsOverUi(scene.System<InputSystem>().GetPointer().Position());
}

void UiSystem::Step(float) {
    const Pointer& pointer = scene.System<InputSystem>().GetPointer();
    // Changes are taken in order, so a press and release within one frame still click.
    for (const PointerChange& change : pointer.FrameChanges()) {
        if (change.kind == PointerChange::Kind::Pressed) {
            armed = ClickableButtonAt(change.position);
        } else if (change.kind == PointerChange::Kind::Released) {
            Button* pressed = armed.Get();
            // Cleared whether or not the click succeeds, so one press gives at most one click and
            // a release elsewhere cancels it.
            armed.Reset();
            if (pressed && ClickableButtonAt(change.position) == pressed)
                pressed->OnClick().Invoke();
        }
    }
}

} // namespace dh
