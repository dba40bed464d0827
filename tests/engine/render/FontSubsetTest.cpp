#include "engine/render/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <string>

namespace dh {
namespace {

#ifdef DECKHANDS_FONT_SUBSET
// The cut font must bake the very same atlas: same pixels, same advances and kerning,
// so that text looks and lays out alike in every build.
TEST(FontSubset, BakesTheFullFontsAtlas) {
    std::optional<GlyphAtlas> full = GlyphAtlas::FromFile(GlyphAtlas::DefaultFontFile());
    std::optional<GlyphAtlas> cut = GlyphAtlas::FromFile(DECKHANDS_FONT_SUBSET);
    ASSERT_TRUE(full && cut);
    EXPECT_EQ(full->Width(), cut->Width());
    ASSERT_EQ(full->Height(), cut->Height());
    EXPECT_TRUE(full->Pixels() == cut->Pixels());
    EXPECT_EQ(full->LineHeight(48), cut->LineHeight(48));
    for (char a = ' '; a < 127; ++a)
        for (char b = ' '; b < 127; ++b) {
            const std::string pair{a, b};
            ASSERT_EQ(full->Measure(pair, 48).width, cut->Measure(pair, 48).width) << pair;
        }
    const std::string latin1 = "\xc3\xa9\xc3\x9f\xc2\xa3 \xc3\xb1\xc3\xbf";
    EXPECT_EQ(full->Measure(latin1, 48).width, cut->Measure(latin1, 48).width);
}
#endif

} // namespace
} // namespace dh
