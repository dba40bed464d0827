#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace dh {

// Where a text sits in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A label. Not a raycast target by default: captions on buttons and labels floating
// over the scene must not take presses meant for what lies beneath.
class Text : public Graphic {
public:
    Text() : Graphic(false) {}

    const std::string& GetText() const { return text; }
    void SetText(std::string s) { text = std::move(s); }
    // Canvas units, > 0.
    float FontSize() const { return fontSize; }
    void SetFontSize(float size) { fontSize = size > 0.0f ? size : fontSize; }
    TextAlignment Alignment() const { return alignment; }
    void SetAlignment(TextAlignment a) { alignment = a; }

private:
    std::string text;
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
};

} // namespace dh
