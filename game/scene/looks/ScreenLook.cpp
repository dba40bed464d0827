/*
 * Draws the screen's sprites from rounded boxes and dresses the screen's widgets. AddScreenSprites
 * ties each sprite name to a drawer, which adds overlay items for a given frame; later items lie
 * over earlier ones, so the order of calls within a drawer matters. DressScreen puts a pill behind
 * the money counter and adds components to the info panel and sale templates. Those components
 * then work in late update, keeping sizes, label visibility and drawing order in step with the
 * screen.
 */
#include "game/scene/looks/ScreenLook.h"

#include "engine/math/InsertionSort.h"
#include "engine/render/SpriteBook.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/scene/looks/LookParts.h"
#include "game/scene/looks/Palette.h"
#include "game/ui/FinishUnitSellPanel.h"
#include "game/ui/InfoPanels.h"
#include "game/ui/MainUI.h"

#include <algorithm>

namespace dh {

namespace {

// Draws in the largest square of the frame, in units of its side from its lower-left
// corner; every colour is tinted by the widget's, so fades and disabled states show.
class IconPen {
public:
    // The pen keeps references to the frame and the list, so both must outlive it. In a frame 200
    // wide and 100 high the side is 100 and the drawing starts 50 in from the left edge.
    IconPen(const SpriteFrame& frame, std::vector<OverlayItem>& items) : f(frame), out(items) {
        side = std::min(f.rect.Width(), f.rect.Height());
        origin = f.rect.Center() - Vec2{side * 0.5f, side * 0.5f};
    }
    // A rounded box from (x0, y0) to (x1, y1); radius and outline in side units.
    void Box(float x0, float y0, float x1, float y1, float radius, Color c, float outline = 0.0f,
             Color outlineColor = palette::INK) {
        out.push_back(ScreenRect{origin.x + x0 * side, origin.y + y0 * side, (x1 - x0) * side,
                                 (y1 - y0) * side, radius * side, c * f.color, outline * side,
                                 outlineColor * f.color});
    }
    void Disc(float cx, float cy, float r, Color c, float outline = 0.0f, Color outlineColor = palette::INK) {
        // A box whose corner radius is half its side is a circle.
        Box(cx - r, cy - r, cx + r, cy + r, r, c, outline, outlineColor);
    }

private:
    const SpriteFrame& f;
    std::vector<OverlayItem>& out;
    float side = 0.0f;
    Vec2 origin;
};

constexpr float LINE = 0.035f; // the ink outline of icon parts, in icon sides

void Coin(IconPen& p) {
    p.Disc(0.5f, 0.5f, 0.45f, palette::COIN, 0.07f, palette::COIN_RIM);
    p.Disc(0.5f, 0.5f, 0.25f, Color::Hex(0xffdf6e), 0.04f, palette::COIN_RIM);
    p.Box(0.32f, 0.62f, 0.45f, 0.75f, 0.06f, Color::Hex(0xfff3c4)); // the shine
}

void Axe(IconPen& p) {
    p.Box(0.44f, 0.06f, 0.58f, 0.92f, 0.07f, palette::HANDLE, LINE);
    p.Box(0.14f, 0.52f, 0.5f, 0.9f, 0.14f, palette::STEEL, LINE);
    // A white strip over the left of the blade, without an outline, reads as the cutting edge.
    p.Box(0.14f, 0.52f, 0.26f, 0.9f, 0.06f, Color::White());
}

void Pickaxe(IconPen& p) {
    p.Box(0.43f, 0.06f, 0.57f, 0.8f, 0.07f, palette::HANDLE, LINE);
    p.Box(0.08f, 0.66f, 0.92f, 0.84f, 0.09f, palette::STEEL, LINE);
    // The socket comes last so that it covers the crossing of shaft and head.
    p.Box(0.36f, 0.62f, 0.64f, 0.88f, 0.06f, palette::STONE_DARK, LINE);
}

void Sword(IconPen& p) {
    p.Box(0.42f, 0.3f, 0.58f, 0.95f, 0.08f, palette::STEEL, LINE);
    p.Box(0.22f, 0.24f, 0.78f, 0.34f, 0.05f, palette::LOCK, LINE);
    p.Box(0.44f, 0.07f, 0.56f, 0.26f, 0.05f, palette::HANDLE, LINE);
    p.Disc(0.5f, 0.07f, 0.07f, palette::LOCK, LINE);
}

// The muzzle points left; the stock and grip hang below the body on the right.
void Rifle(IconPen& p) {
    p.Box(0.04f, 0.56f, 0.7f, 0.66f, 0.05f, palette::GUN, LINE);
    p.Box(0.38f, 0.48f, 0.74f, 0.7f, 0.06f, palette::GUN, LINE);
    p.Box(0.66f, 0.3f, 0.96f, 0.62f, 0.1f, palette::HANDLE, LINE);
    p.Box(0.48f, 0.3f, 0.58f, 0.5f, 0.04f, palette::HANDLE, LINE);
}

void Boat(IconPen& p) {
    p.Box(0.47f, 0.42f, 0.54f, 0.92f, 0.03f, palette::MAST, LINE);
    p.Box(0.54f, 0.66f, 0.82f, 0.88f, 0.04f, palette::FLAG, LINE);
    // The hull follows the mast and hides its foot: the mast starts at 0.42 and the hull reaches
    // up to 0.46.
    p.Box(0.06f, 0.2f, 0.94f, 0.46f, 0.12f, palette::HULL, LINE);
    p.Box(0.12f, 0.2f, 0.88f, 0.29f, 0.05f, palette::HULL_BELLY);
}

void Deck(IconPen& p) {
    p.Box(0.06f, 0.06f, 0.8f, 0.8f, 0.1f, palette::DECK, LINE);
    // Four cells of side 0.29, at 0.12 to 0.41 and 0.45 to 0.74, which leaves a gap of 0.04
    // between them.
    for (float x : {0.12f, 0.45f})
        for (float y : {0.12f, 0.45f})
            p.Box(x, y, x + 0.29f, y + 0.29f, 0.06f, palette::CELL);
    // A green disc with a white plus over the deck's upper right corner; at radius 0.2 it reaches
    // 0.96 and stays inside the icon.
    p.Disc(0.76f, 0.76f, 0.2f, Color::Hex(0x3cc45a), LINE);
    p.Box(0.66f, 0.735f, 0.86f, 0.785f, 0.02f, Color::White());
    p.Box(0.735f, 0.66f, 0.785f, 0.86f, 0.02f, Color::White());
}

void Hand(IconPen& p) {
    // A pointing finger: the tip at the top centre of the icon is where it points.
    p.Box(0.38f, 0.4f, 0.6f, 0.98f, 0.11f, palette::SKIN, LINE);
    // The palm covers the lower end of the finger, so the two outlines join into one hand.
    p.Box(0.22f, 0.04f, 0.82f, 0.6f, 0.2f, palette::SKIN, LINE);
    p.Box(0.08f, 0.24f, 0.34f, 0.46f, 0.11f, palette::SKIN, LINE);
    p.Box(0.2f, 0.0f, 0.84f, 0.12f, 0.05f, palette::WOODCUTTER, LINE);
}

void Badge(IconPen& p) {
    // White takes on the widget's colour unchanged, so the widget chooses the fill.
    p.Disc(0.5f, 0.5f, 0.46f, Color::White(), 0.1f, palette::INK);
}

// Panels fill their whole frame (not a square): corners and lips in canvas units.
void ButtonBack(const SpriteFrame& f, std::vector<OverlayItem>& out) {
    const Rect& r = f.rect;
    // The lip is the dark strip left showing under the face. At scale 1 a button 200 high has a
    // lip of 12, while one 50 high is held to 6 so that the face keeps most of its height.
    float lip = std::min(12.0f * f.scale, r.Height() * 0.12f);
    // Never more than half the shorter side, beyond which the corners would overlap.
    float radius = std::min(34.0f * f.scale, 0.5f * std::min(r.Width(), r.Height()));
    Color c = f.color, dark = Color(c.r * 0.68f, c.g * 0.68f, c.b * 0.68f, c.a);
    out.push_back(ScreenRect{r.min.x, r.min.y, r.Width(), r.Height(), radius, dark, 0, Color::Black()});
    out.push_back(
        ScreenRect{r.min.x, r.min.y + lip, r.Width(), r.Height() - lip, radius, c, 0, Color::Black()});
    // A soft shine along the top.
    float inset = radius * 0.6f;
    // The radius is at most half the width, so the inset is at most 0.3 of it and the shine keeps
    // at least 0.4 of the width. Its alpha follows the button's, so both fade together.
    out.push_back(ScreenRect{r.min.x + inset, r.max.y - lip * 1.6f, r.Width() - 2 * inset, lip * 0.8f,
                             lip * 0.4f, Color::White().WithAlpha(0.28f * c.a), 0, Color::Black()});
}

void ButtonInner(const SpriteFrame& f, std::vector<OverlayItem>& out) {
    const Rect& r = f.rect;
    float radius = std::min(26.0f * f.scale, 0.5f * std::min(r.Width(), r.Height()));
    out.push_back(ScreenRect{r.min.x, r.min.y, r.Width(), r.Height(), radius, f.color, 0, Color::Black()});
}

void WindowBack(const SpriteFrame& f, std::vector<OverlayItem>& out) {
    const Rect& r = f.rect;
    float radius = std::min(56.0f * f.scale, 0.5f * std::min(r.Width(), r.Height()));
    // The border's alpha follows the window's too, so a fading window takes its rim along.
    out.push_back(ScreenRect{r.min.x, r.min.y, r.Width(), r.Height(), radius, f.color, 8.0f * f.scale,
                             Color::White().WithAlpha(0.85f * f.color.a)});
}

// The drawing function is a template argument, so the drawer has nothing to capture and a fresh
// pen is made for each frame drawn.
template <void (*Draw)(IconPen&)> SpriteDrawer Icon() {
    return [](const SpriteFrame& f, std::vector<OverlayItem>& out) {
        IconPen pen(f, out);
        Draw(pen);
    };
}

template <void (*Draw)(IconPen&)> SpriteDrawer Unlock(Color disc) {
    return [disc](const SpriteFrame& f, std::vector<OverlayItem>& out) {
        IconPen pen(f, out);
        pen.Disc(0.5f, 0.5f, 0.48f, disc, 0.05f, Color::White());
        // A copy of the frame keeps the widget's tint for the tool. Half extents of 0.3 give a
        // frame 60 percent as large about the same centre: 100 by 100 becomes 60 by 60, inside the
        // disc.
        SpriteFrame inner = f;
        Vec2 c = f.rect.Center(), h = f.rect.Size() * 0.3f;
        inner.rect = Rect(c - h, c + h);
        IconPen icon(inner, out);
        Draw(icon);
    };
}

// The pill copies the text's anchor, pivot, position and size, and shares its parent, so it lies
// right behind the digits. A text node without a rectangle is left undressed.
void DressMoneyCounter(SceneNode& holder, SceneNode& moneyText) {
    const RectTransform* textRect = moneyText.GetComponent<RectTransform>();
    if (!textRect)
        return;
    SceneNode& pill = holder.CreateChild("MoneyPill");
    RectTransform& rect = pill.AddComponent<RectTransform>();
    rect.SetAnchor(textRect->AnchorMin());
    rect.SetPivot(textRect->Pivot());
    rect.SetAnchoredPosition(textRect->AnchoredPosition());
    rect.SetSizeDelta(textRect->SizeDelta());
    Image& back = pill.AddComponent<Image>();
    back.SetColor(palette::PANEL.WithAlpha(0.82f));
    back.SetRaycastTarget(false);
    // The screen's own counter may bring its coin; otherwise the pill has one.
    if (!moneyText.FindChild("Coin")) {
        SceneNode& coin = pill.CreateChild("Coin");
        RectTransform& coinRect = coin.AddComponent<RectTransform>();
        // The coin is sized from the text's height: at 80 high it is 60 across and stands 12 in
        // from the pill's left edge, centred vertically.
        float h = textRect->SizeDelta().y;
        coinRect.SetAnchor({0.0f, 0.5f});
        coinRect.SetPivot({0.0f, 0.5f});
        coinRect.SetAnchoredPosition({h * 0.15f, 0.0f});
        coinRect.SetSizeDelta({h * 0.75f, h * 0.75f});
        Image& icon = coin.AddComponent<Image>();
        icon.SetSprite(SPRITE_COIN);
        icon.SetRaycastTarget(false);
    }
    // The digits draw over the pill: the text node moves after it among the holder's children.
    moneyText.SetParent(nullptr, false);
    moneyText.SetParent(&holder, false);
}

void ScaleWithScreen(Template& tpl) {
    // Looks run after the template's builder, so the texts it makes are already there when the
    // component is added.
    AddLook(tpl, [](SceneNode& root) { root.AddComponent<ScreenScaledPanel>(); });
}

// A node without a rectangle counts as height 0.
float ScreenHeightOf(const SceneNode& node) {
    const RectTransform* rect = node.GetComponent<RectTransform>();
    return rect ? rect->AnchoredPosition().y : 0.0f;
}

} // namespace

bool BoardOpen() {
    const MainUI* ui = MainUI::Instance();
    // Without a main UI or a merge window the board counts as open, which keeps the labels hidden.
    return !ui || !ui->mergeWindow || ui->mergeWindow->ActiveInHierarchy();
}

// Orders the children from highest on the screen to lowest, so the lowest, taken as nearest, is
// drawn last and on top. Heights of 300, 120 and 200 become 300, 200 and 120.
void NearestOnTop::OnLateUpdate() {
    const auto& children = Node().Children();
    bool sorted = true;
    for (size_t i = 1; i < children.size() && sorted; ++i)
        sorted = ScreenHeightOf(*children[i - 1]) >= ScreenHeightOf(*children[i]);
    // Most of the work is skipped when the order already holds; equal heights count as sorted, so
    // ties cause no reshuffling.
    if (sorted)
        return;
    // The nodes are listed first because the loop below changes the child list, which must not be
    // walked while it changes.
    order.clear();
    for (const auto& child : children)
        order.push_back({ScreenHeightOf(*child), child.get()});
    InsertionSort(order.begin(), order.end(),
                  [](const Placed& a, const Placed& b) { return a.height > b.height; });
    // Taken out and put back in order: each goes to the end of the list.
    for (const Placed& child : order) {
        child.node->SetParent(nullptr, false);
        child.node->SetParent(&Node(), false);
    }
}

// Hides the label through its group's alpha while the board is open, and leaves the node's active
// state alone. The group is added on the first update that finds none.
void LabelAshore::OnLateUpdate() {
    CanvasGroup* group = GetComponent<CanvasGroup>();
    if (!group)
        group = &Node().AddComponent<CanvasGroup>();
    group->SetAlpha(BoardOpen() ? 0.0f : 1.0f);
}

// Remembers the unscaled size and font sizes, then applies the scale at once instead of waiting
// for the next late update. It has to run before anything is scaled, since these values are the
// base for every later change.
void ScreenScaledPanel::OnCreate() {
    if (const RectTransform* rect = GetComponent<RectTransform>())
        size = rect->SizeDelta();
    // Inactive texts are included here and in the update, because the two lists are matched by
    // position.
    for (const Text* text : Node().GetComponentsInChildren<Text>(true))
        fonts.push_back(text->FontSize());
    OnLateUpdate();
}

void ScreenScaledPanel::OnLateUpdate() {
    float scale =
        Canvas::ScaleFor(CanvasScaling::ScaleWithScreen, GetScene().System<UiSystem>().ScreenSize());
    // The work is done only when the scale changes, so a size or font set by other code in between
    // stays until then.
    if (scale == applied)
        return;
    applied = scale;
    if (RectTransform* rect = GetComponent<RectTransform>())
        rect->SetSizeDelta(size * scale);
    std::vector<Text*> texts = Node().GetComponentsInChildren<Text>(true);
    // Stops at the shorter list, so texts added or removed since creation can't run past the end.
    // The pairing by index holds as long as the order of the texts does.
    for (size_t i = 0; i < texts.size() && i < fonts.size(); ++i)
        texts[i]->SetFontSize(fonts[i] * scale);
}

// Registers a drawer under each sprite name; widgets such as the counter's coin then ask for the
// name alone.
void AddScreenSprites(SpriteBook& book) {
    book.Add(SPRITE_COIN, Icon<Coin>());
    book.Add(SPRITE_WOODCUTTER, Icon<Axe>());
    book.Add(SPRITE_MINER, Icon<Pickaxe>());
    book.Add(SPRITE_FIGHTER, Icon<Sword>());
    book.Add(SPRITE_GUNNER, Icon<Rifle>());
    book.Add(SPRITE_BOAT, Icon<Boat>());
    book.Add(SPRITE_DECK, Icon<Deck>());
    book.Add(SPRITE_HAND, Icon<Hand>());
    book.Add(SPRITE_BADGE, Icon<Badge>());
    book.Add(SPRITE_BUTTON_BACK, ButtonBack);
    book.Add(SPRITE_BUTTON_INNER, ButtonInner);
    book.Add(SPRITE_WINDOW_BACK, WindowBack);
    // The disc takes the kind's shirt colour, so the unlock icon matches the unit it stands for.
    book.Add(SPRITE_UNLOCK_MINER, Unlock<Pickaxe>(palette::MINER));
    book.Add(SPRITE_UNLOCK_FIGHTER, Unlock<Sword>(palette::FIGHTER));
    book.Add(SPRITE_UNLOCK_GUNNER, Unlock<Rifle>(palette::GUNNER));
}

// Meant to run once for a scene: a second call would add another pill and wrap the templates
// again. Widgets that aren't found are skipped, and the template looks reach only copies built
// afterwards.
void DressScreen(Scene& scene) {
    // The pill goes beside the counter, into whatever widget holds it.
    SceneNode* moneyText = scene.FindNode("MoneyText");
    SceneNode* holder = moneyText ? moneyText->Parent() : nullptr;
    if (holder)
        DressMoneyCounter(*holder, *moneyText);
    if (InfoPanels* panels = scene.FindComponent<InfoPanels>(true)) {
        ScaleWithScreen(panels->prefab);
        ScaleWithScreen(panels->prefabUnit);
        // The unit labels alone hide with the board; copies of the other panel prefab only scale.
        AddLook(panels->prefabUnit, [](SceneNode& root) { root.AddComponent<LabelAshore>(); });
        // The sorting goes on the parent, since it reorders its own node's children.
        if (panels->dynamicParent)
            panels->dynamicParent->AddComponent<NearestOnTop>();
    }
    if (FinishUnitSellPanel* sale = scene.FindComponent<FinishUnitSellPanel>(true))
        ScaleWithScreen(sale->textPrfab);
}

} // namespace dh
