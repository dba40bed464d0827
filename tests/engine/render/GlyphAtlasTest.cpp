/*
 * Bakes a font into a glyph atlas and checks its pixels, text measurement, quad layout and
 * fallback for characters it lacks. The layout tests mostly compare one result with another, such
 * as centred against left-aligned text, so they do not depend on the exact metrics of the font.
 * One atlas is loaded for the whole suite and shared read-only by its tests. Failed loads are
 * tested apart from it and need no font.
 */
#include "engine/render/GlyphAtlas.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

class GlyphAtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (GlyphAtlas::DefaultFontFile().empty())
            return;
        // The two levels mean different things: a null pointer says there is no font to test with,
        // which skips, while an empty optional says the font failed to load, which fails.
        atlas = new std::optional<GlyphAtlas>(GlyphAtlas::FromFile(GlyphAtlas::DefaultFontFile()));
    }
    static void TearDownTestSuite() {
        delete atlas;
        atlas = nullptr;
    }
    void SetUp() override {
        if (!atlas)
            GTEST_SKIP() << "no font found at configure time (fonts-dejavu-core)";
        // A fatal failure or a skip here keeps the test body from running, so Font() never
        // dereferences a missing atlas.
        ASSERT_TRUE(*atlas);
    }
    const GlyphAtlas& Font() const { return **atlas; }
    static std::optional<GlyphAtlas>* atlas;
};
std::optional<GlyphAtlas>* GlyphAtlasTest::atlas = nullptr;

// Expects b to be a shifted right by dx; a negative dx means further left. Matching texture
// corners show that both lists draw the same glyphs.
void ExpectSameQuads(const std::vector<GlyphQuad>& a, const std::vector<GlyphQuad>& b, float dx = 0) {
    // Returns from this helper alone on a mismatch, which keeps the loop from reading past the
    // shorter list; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].min.x + dx, b[i].min.x, 1e-3f);
        EXPECT_NEAR(a[i].max.y, b[i].max.y, 1e-3f);
        EXPECT_EQ(a[i].uvMin, b[i].uvMin);
    }
}

TEST_F(GlyphAtlasTest, BakesADistanceFieldWithInsidesAndOutsides) {
    ASSERT_EQ(Font().Pixels().size(), static_cast<size_t>(Font().Width() * Font().Height()));
    int inside = 0, empty = 0;
    for (uint8_t v : Font().Pixels()) {
        inside += v > 150;
        empty += v == 0;
    }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(empty, 1000);
}

TEST_F(GlyphAtlasTest, MeasuresLinesThatGrowWithTextAndSize) {
    TextSize one = Font().Measure("Deck", 40);
    TextSize longer = Font().Measure("Deckhands", 40);
    TextSize twice = Font().Measure("Deck", 80);
    TextSize twoLines = Font().Measure("Deckhands\nDeck", 40);
    EXPECT_GT(one.width, 40.0f);
    EXPECT_GT(longer.width, one.width);
    EXPECT_NEAR(twice.width, 2 * one.width, 1e-3f);
    EXPECT_NEAR(twice.height, 2 * one.height, 1e-3f);
    // The block is as wide as its widest line, here the first, and the second line adds exactly
    // one line height.
    EXPECT_NEAR(twoLines.width, longer.width, 1e-3f);
    EXPECT_NEAR(twoLines.height, one.height + Font().LineHeight(40), 1e-3f);
    EXPECT_EQ(Font().Measure("", 40).width, 0.0f);
    EXPECT_TRUE(Font().Layout("Deck", 0, TextAlign::Left).empty());
}

TEST_F(GlyphAtlasTest, AlignsEachLineOnTheAnchorAndCentresTheBlock) {
    const char* text = "3/5";
    float w = Font().Measure(text, 30).width;
    auto left = Font().Layout(text, 30, TextAlign::Left);
    ASSERT_EQ(left.size(), 3u);
    // Centring moves the left-aligned quads back by half the measured width and right alignment by
    // all of it, so Layout and Measure must agree on the width.
    ExpectSameQuads(left, Font().Layout(text, 30, TextAlign::Center), -w / 2);
    ExpectSameQuads(left, Font().Layout(text, 30, TextAlign::Right), -w);
    // Glyphs hang round y = 0, about as far above as below.
    float top = left[0].max.y, bottom = left[0].min.y;
    EXPECT_GT(top, 5.0f);
    EXPECT_LT(bottom, -5.0f);
    // Two lines: each centred on its own width, half a line above and below the middle.
    auto two = Font().Layout("ab\nc", 30, TextAlign::Center);
    auto c = Font().Layout("c", 30, TextAlign::Center);
    auto a = Font().Layout("a", 30, TextAlign::Center);
    ASSERT_EQ(two.size(), 3u);
    // The newline makes no quad, so index 2 is the c. Its x equals that of a lone c, which shows
    // the line is centred by its own width and not by that of the wider "ab".
    EXPECT_NEAR(two[2].min.x, c[0].min.x, 1e-3f);
    EXPECT_NEAR(two[2].max.y, c[0].max.y - Font().LineHeight(30) / 2, 1e-3f);
    EXPECT_NEAR(two[0].max.y, a[0].max.y + Font().LineHeight(30) / 2, 1e-3f);
}

// A bad byte still yields one visible glyph instead of vanishing or stopping the layout. The three
// bytes of the euro sign count as one character and give one question mark, not three.
TEST_F(GlyphAtlasTest, UnknownCharactersAndBrokenBytesDrawAsAQuestionMark) {
    auto question = Font().Layout("?", 20, TextAlign::Left);
    ExpectSameQuads(question, Font().Layout("\xe2\x82\xac", 20, TextAlign::Left)); // the euro sign
    ExpectSameQuads(question, Font().Layout("\xff", 20, TextAlign::Left));
    ExpectSameQuads(question, Font().Layout("\xc3", 20, TextAlign::Left));                 // cut short
    EXPECT_NE(Font().Layout("\xc3\xa9", 20, TextAlign::Left)[0].uvMin, question[0].uvMin); // e acute is baked
    // Spaces advance without a quad.
    EXPECT_EQ(Font().Layout("a b", 20, TextAlign::Left).size(), 2u);
}

// Each of the three loads must fail with one log line: a missing path, 64 bytes that are no font,
// and an empty buffer.
TEST(GlyphAtlasLoad, MissingFileOrNonFontIsLoggedAndGivesNone) {
    LogCapture log;
    EXPECT_FALSE(GlyphAtlas::FromFile("/nonexistent/font.ttf"));
    EXPECT_FALSE(GlyphAtlas::FromFontData(std::vector<uint8_t>(64, 0x5a)));
    EXPECT_FALSE(GlyphAtlas::FromFontData({}));
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.Contains("[render]"));
}

} // namespace
} // namespace dh
