/*
 * Adds interface components to scene nodes and sets them up, so that screens are put together from
 * short calls. Place and Fill each add the node's RectTransform, so a node takes one or the other.
 * AddCaptionButton combines the other helpers but gives only its caption a rectangle; the button
 * node's own is left to the caller.
 */
#include "game/scene/WidgetParts.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <utility>

namespace dh {

RectTransform& Place(SceneNode& node, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 position) {
    RectTransform& rect = node.AddComponent<RectTransform>();
    rect.SetAnchor(anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

RectTransform& Fill(SceneNode& node, float inset) {
    RectTransform& rect = node.AddComponent<RectTransform>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    // With the anchors on the parent's corners the size is relative to the parent's: an inset of
    // 12 gives -24, 12 for each edge.
    rect.SetSizeDelta({-2.0f * inset, -2.0f * inset});
    return rect;
}

Text& AddText(SceneNode& node, const std::string& s, float fontSize, Color color) {
    Text& text = node.AddComponent<Text>();
    text.SetText(s);
    text.SetFontSize(fontSize);
    text.SetColor(color);
    return text;
}

Image& AddImage(SceneNode& node, Color color, std::string sprite) {
    Image& image = node.AddComponent<Image>();
    image.SetColor(color);
    image.SetSprite(std::move(sprite));
    return image;
}

Button& AddCaptionButton(SceneNode& node, Color color, const std::string& caption, float fontSize) {
    AddImage(node, color, "button_back");
    Button& button = node.AddComponent<Button>();
    SceneNode& label = node.CreateChild("Caption");
    Fill(label, 12.0f);
    AddText(label, caption, fontSize);
    return button;
}

} // namespace dh
