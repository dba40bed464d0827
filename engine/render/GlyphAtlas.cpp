/*
 * Bakes a font's glyphs into one distance field image, then measures and lays out text from the
 * stored metrics alone. FromFile hands the bytes to FromFontData, which packs the bitmaps and
 * records each glyph's rectangle, advance and kerning in pixels at the bake height. Measure and
 * Layout split the text into lines of code points, work in those baked pixels, and scale by the
 * wanted height over the bake height at the end. The font data is not needed once the atlas is
 * built.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/log/Log.h"
#include "engine/storage/FileRead.h"

#include <stb_truetype.h>

namespace dh {
namespace {

constexpr float BAKE_PIXEL_HEIGHT = 48.0f;
constexpr int PADDING = 6; // baked pixels of field around each glyph
constexpr unsigned char ON_EDGE = 128;
// Spreads the range below the edge over the padding: 6 pixels outside the outline the field has
// dropped by 127, from 128 to 1, so it fades out just as the bitmap ends.
constexpr float VALUE_PER_PIXEL = 127.0f / PADDING;
constexpr int ATLAS_WIDTH = 1024;
constexpr uint32_t UNKNOWN = '?';

// Decodes UTF-8; a bad sequence gives one 0xFFFD per offending byte and goes on.
std::vector<uint32_t> Decode(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes, -1 for a byte that
        // cannot lead. E2 82 AC has two: the lead leaves 0x2, then 0x82, then 0x20AC.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
        uint32_t cp = extra == 0 ? b : extra == 1 ? b & 0x1f : extra == 2 ? b & 0x0f : b & 0x07;
        // The last continuation byte must lie inside the text. A sequence cut off at the end fails
        // here before any read past it, and its bytes are then rejected one at a time.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (c >> 6) == 0x2;
            cp = (cp << 6) | (c & 0x3f);
        }
        if (!ok) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::vector<std::vector<uint32_t>> SplitLines(std::string_view text) {
    // Starts with one line, so empty text still counts as a line and measures one line high.
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t cp : Decode(text)) {
        if (cp == '\n')
            lines.emplace_back();
        else if (cp != '\r')
            lines.back().push_back(cp == '\t' ? ' ' : cp);
    }
    return lines;
}

} // namespace

std::filesystem::path GlyphAtlas::DefaultFontFile() {
    return DECKHANDS_FONT_PATH;
}

float GlyphAtlas::FieldPerPixel() {
    // Divided by 255 because a one-channel texture reads bytes as 0 to 1: 127 / 6 / 255 is about
    // 0.083 per baked pixel.
    return VALUE_PER_PIXEL / 255.0f;
}
float GlyphAtlas::BakedPixelHeight() {
    return BAKE_PIXEL_HEIGHT;
}

std::optional<GlyphAtlas> GlyphAtlas::FromFile(const std::filesystem::path& file) {
    FileRead read = ReadFile(file);
    if (read.state != FileState::Read) {
        LogTagged("render", "no font at '" + file.string() + "'; text is not drawn");
        return std::nullopt;
    }
    return FromFontData(std::vector<uint8_t>(read.text.begin(), read.text.end()));
}

std::optional<GlyphAtlas> GlyphAtlas::FromFontData(const std::vector<uint8_t>& data) {
    stbtt_fontinfo font;
    // stb_truetype is given no length, so data shorter than the 12-byte font header is turned away
    // before it reads any.
    int offset = data.size() >= 12 ? stbtt_GetFontOffsetForIndex(data.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font, data.data(), offset)) {
        LogTagged("render", "the font file is not a TrueType font; text is not drawn");
        return std::nullopt;
    }
    float scale = stbtt_ScaleForPixelHeight(&font, BAKE_PIXEL_HEIGHT);
    GlyphAtlas atlas;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &asc, &desc, &gap);
    atlas.ascent = static_cast<float>(asc) * scale;
    atlas.descent = static_cast<float>(desc) * scale;
    atlas.lineGap = static_cast<float>(gap) * scale;

    std::vector<uint32_t> codepoints;
    for (uint32_t cp = 32; cp < 127; ++cp)
        codepoints.push_back(cp);
    for (uint32_t cp = 160; cp < 256; ++cp)
        codepoints.push_back(cp);

    // Shelf packing, glyphs in code order: good enough for two hundred glyphs.
    struct Bitmap {
        uint32_t cp;
        unsigned char* data;
    };
    // Bitmaps are held back until every glyph is placed, as the atlas height is known only then.
    std::vector<Bitmap> bitmaps;
    int penX = 0, penY = 0, shelf = 0;
    for (uint32_t cp : codepoints) {
        int glyphIndex = stbtt_FindGlyphIndex(&font, static_cast<int>(cp));
        // Glyph index 0 means the font lacks the character. '?' is kept even so, with the font's
        // missing-glyph shape, because Find falls back on it.
        if (glyphIndex == 0 && cp != UNKNOWN)
            continue;
        Glyph g;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&font, glyphIndex, &adv, &lsb);
        g.advance = static_cast<float>(adv) * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&font, scale, glyphIndex, PADDING, ON_EDGE, VALUE_PER_PIXEL,
                                               &w, &h, &xoff, &yoff);
        if (sdf) {
            // With penX at 1000, a glyph 40 wide would end at 1040, past 1024, so it opens a new
            // shelf below the tallest glyph of this one. One blank pixel separates neighbours both
            // ways.
            if (penX + w > ATLAS_WIDTH) {
                penX = 0;
                penY += shelf + 1;
                shelf = 0;
            }
            g.x = penX, g.y = penY, g.w = w, g.h = h;
            g.xoff = static_cast<float>(xoff), g.yoff = static_cast<float>(yoff);
            penX += w + 1;
            shelf = std::max(shelf, h);
            bitmaps.push_back({cp, sdf});
        }
        // Glyphs without a bitmap, such as the space, are stored too: their width stays 0, but the
        // advance still moves the pen.
        atlas.glyphs[cp] = g;
    }
    atlas.width = ATLAS_WIDTH;
    atlas.height = penY + shelf;
    atlas.pixels.assign(static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height), 0);
    for (const Bitmap& b : bitmaps) {
        const Glyph& g = atlas.glyphs[b.cp];
        for (int row = 0; row < g.h; ++row)
            std::copy_n(b.data + row * g.w, g.w,
                        atlas.pixels.begin() + static_cast<long>((g.y + row) * atlas.width + g.x));
        stbtt_FreeSDF(b.data, nullptr);
    }
    if (!atlas.glyphs.count(UNKNOWN)) {
        LogTagged("render", "the font has no '?' glyph; text is not drawn");
        return std::nullopt;
    }

    // Tries the 95 by 95 ASCII pairs and stores those with a kern; pairs with Latin-1 letters get
    // 0 from Kern. The first character fills the key's high half, so "AV" and "VA" stay distinct.
    for (uint32_t a = 32; a < 127; ++a)
        for (uint32_t b = 32; b < 127; ++b)
            if (int k = stbtt_GetCodepointKernAdvance(&font, static_cast<int>(a), static_cast<int>(b)))
                atlas.kerning[(uint64_t{a} << 32) | b] = static_cast<float>(k) * scale;
    return atlas;
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(uint32_t codepoint) const {
    auto it = glyphs.find(codepoint);
    return it != glyphs.end() ? it->second : glyphs.at(UNKNOWN);
}

float GlyphAtlas::Kern(uint32_t a, uint32_t b) const {
    auto it = kerning.find((uint64_t{a} << 32) | b);
    return it == kerning.end() ? 0.0f : it->second;
}

float GlyphAtlas::LineWidth(const std::vector<uint32_t>& line) const {
    float w = 0;
    for (size_t i = 0; i < line.size(); ++i)
        w += Find(line[i]).advance + (i + 1 < line.size() ? Kern(line[i], line[i + 1]) : 0.0f);
    return w;
}

float GlyphAtlas::LineHeight(float pixelHeight) const {
    // Descent is zero or negative, so subtracting it adds the depth below the baseline.
    return (ascent - descent + lineGap) * pixelHeight / BAKE_PIXEL_HEIGHT;
}

TextSize GlyphAtlas::Measure(std::string_view text, float pixelHeight) const {
    auto lines = SplitLines(text);
    float widest = 0;
    for (const auto& line : lines)
        widest = std::max(widest, LineWidth(line));
    float k = pixelHeight / BAKE_PIXEL_HEIGHT;
    // The gap after the last line is taken off again. With ascent 40, descent -10 and gap 4, two
    // lines make 2 * 54 - 4 = 104 baked pixels.
    return {widest * k, (static_cast<float>(lines.size()) * (ascent - descent + lineGap) - lineGap) * k};
}

std::vector<GlyphQuad> GlyphAtlas::Layout(std::string_view text, float pixelHeight, TextAlign align) const {
    std::vector<GlyphQuad> quads;
    if (pixelHeight <= 0)
        return quads;
    auto lines = SplitLines(text);
    float k = pixelHeight / BAKE_PIXEL_HEIGHT;
    float lineStep = ascent - descent + lineGap;
    float blockHeight = static_cast<float>(lines.size()) * lineStep - lineGap;
    // Baseline of the first line, so that the block's middle sits on y = 0.
    float baseline = blockHeight * 0.5f - ascent;
    for (const auto& line : lines) {
        float w = LineWidth(line);
        float pen = align == TextAlign::Left ? 0.0f : align == TextAlign::Center ? -w * 0.5f : -w;
        for (size_t i = 0; i < line.size(); ++i) {
            const Glyph& g = Find(line[i]);
            if (g.w > 0) {
                // yoff counts downwards from the baseline, negative above it, so subtracting it
                // turns it to y up: baseline 12 and yoff -38 put the top at 50. The rectangle
                // includes the padding, so quads reach past the visible outline and may overlap.
                float x0 = pen + g.xoff, top = baseline - g.yoff;
                GlyphQuad q;
                q.min = Vec2{x0, top - static_cast<float>(g.h)} * k;
                q.max = Vec2{x0 + static_cast<float>(g.w), top} * k;
                q.uvMin = {static_cast<float>(g.x) / static_cast<float>(width),
                           static_cast<float>(g.y) / static_cast<float>(height)};
                q.uvMax = {static_cast<float>(g.x + g.w) / static_cast<float>(width),
                           static_cast<float>(g.y + g.h) / static_cast<float>(height)};
                quads.push_back(q);
            }
            // Must add up exactly as LineWidth does, or centred and right-aligned lines would
            // drift off their anchor.
            pen += g.advance + (i + 1 < line.size() ? Kern(line[i], line[i + 1]) : 0.0f);
        }
        baseline -= lineStep;
    }
    return quads;
}

} // namespace dh
