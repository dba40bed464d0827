#pragma once

#include "engine/math/Vec2.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dh {

enum class TextAlign { Left, Center, Right };

// One glyph's rectangle on screen (pixels, y up) and in the atlas (texture
// coordinates, v down the atlas rows).
struct GlyphQuad {
    Vec2 min;
    Vec2 max;
    Vec2 uvMin; // at (min.x, max.y): the glyph's top-left
    Vec2 uvMax; // at (max.x, min.y)
};

struct TextSize {
    float width = 0.0f;  // pixels, the widest line
    float height = 0.0f; // pixels, every line
};

// Printable ASCII and Latin-1 baked once from a TrueType font into a signed distance
// field, so that one small atlas draws sharp text at any size. Other characters draw
// as '?'. Text is UTF-8; '\n' starts a new line; bad byte sequences count as unknown
// characters. CPU only: the renderer uploads Pixels() as a one-channel texture.
class GlyphAtlas {
public:
    // DejaVu Sans as found when the build was configured; empty when it was not found.
    static std::filesystem::path DefaultFontFile();
    // None, with a log line, when the file is missing or is no font.
    static std::optional<GlyphAtlas> FromFile(const std::filesystem::path& file);
    // The font must be trusted (a system font): font parsers are not hardened
    // against hostile files.
    static std::optional<GlyphAtlas> FromFontData(const std::vector<uint8_t>& data);

    int Width() const { return width; }
    int Height() const { return height; }
    // Width * Height bytes, top row first: 128 on a glyph's outline, higher inside.
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    // Change of a field value (0 to 1) per baked pixel of distance from the outline;
    // with BakedPixelHeight it turns a width on screen into field units.
    static float FieldPerPixel();
    static float BakedPixelHeight();

    float LineHeight(float pixelHeight) const;
    TextSize Measure(std::string_view text, float pixelHeight) const;
    // Quads for `text` at `pixelHeight`, each line aligned on x = 0 as `align` says,
    // the block of lines centred on y = 0.
    std::vector<GlyphQuad> Layout(std::string_view text, float pixelHeight, TextAlign align) const;

private:
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0; // atlas rectangle; empty for spaces
        float xoff = 0, yoff = 0;       // top-left from the pen, baked pixels, y down
        float advance = 0;              // baked pixels
    };
    const Glyph& Find(uint32_t codepoint) const;
    float LineWidth(const std::vector<uint32_t>& line) const;
    float Kern(uint32_t a, uint32_t b) const;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::unordered_map<uint64_t, float> kerning; // baked pixels, pairs that have any
    float ascent = 0;                            // baked pixels above the baseline
    float descent = 0;                           // baked pixels below the baseline, <= 0
    float lineGap = 0;
};

} // namespace dh
