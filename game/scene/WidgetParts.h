#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

#include <string>

namespace dh {

class Button;
class Image;
class RectTransform;
class SceneNode;
class Text;

// The pieces every screen of the game is built from, in canvas units of the portrait
// reference.

inline constexpr Color TEXT_COLOR = Color::White();
inline constexpr Color WINDOW_DIM = Color(0.0f, 0.0f, 0.0f, 0.55f); // behind a window: takes every press
inline constexpr Color WINDOW_PANEL_COLOR = Color::Hex(0x2b4c7e);
inline constexpr Color WINDOW_BUTTON_COLOR = Color::Hex(0xf5a623);

RectTransform& Place(SceneNode& node, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 position = {});
// Fills the parent's rectangle, `inset` canvas units in from each edge.
RectTransform& Fill(SceneNode& node, float inset = 0.0f);
Text& AddText(SceneNode& node, const std::string& s, float fontSize, Color color = TEXT_COLOR);
Image& AddImage(SceneNode& node, Color color, std::string sprite = {});
// A plain button: a coloured rectangle with a caption in a child named "Caption".
Button& AddCaptionButton(SceneNode& node, Color color, const std::string& caption, float fontSize);

} // namespace dh
