/*
 * Checks how a framebuffer size and an aspect, or a range of aspects, become a centred pixel
 * rectangle, and how points are mapped into it. The two table tests compare all four fields for
 * each case, and the last test reuses the wide-window rectangle.
 */
#include "engine/render/Viewport.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

TEST(Viewport, LetterboxFitsTheAspectCentredWithBarsOnTheLongSide) {
    // Sizes round to whole pixels and the bars share what is left: 1080 * 9 / 16 = 607.5 becomes
    // 608, and (1920 - 608) / 2 = 656. One pixel of width gives a height of 1.78, rounded to 2,
    // with y = (1000 - 2) / 2 = 499.
    struct Case {
        const char* name;
        int fbw, fbh;
        float aspect;
        Viewport expected;
    } cases[] = {
        {"exact fit", 540, 960, 9.0f / 16, {0, 0, 540, 960}},
        {"wide window: bars left and right", 1920, 1080, 9.0f / 16, {656, 0, 608, 1080}},
        {"tall window: bars above and below", 540, 1200, 9.0f / 16, {0, 120, 540, 960}},
        {"no aspect: the whole framebuffer", 300, 200, 0, {0, 0, 300, 200}},
        {"empty framebuffer", 0, 0, 9.0f / 16, {0, 0, 0, 0}},
        {"negative sizes count as empty", -5, 100, 1, {0, 0, 0, 100}},
        {"one pixel wide stays one pixel", 1, 1000, 9.0f / 16, {0, 499, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewport v = Viewport::Letterbox(c.fbw, c.fbh, c.aspect);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
    }
}

TEST(Viewport, FillTakesEveryAspectInItsRangeAndLetterboxesBeyond) {
    struct Case {
        const char* name;
        int fbw, fbh;
        Viewport expected;
    } cases[] = {
        {"9:16 exactly", 540, 960, {0, 0, 540, 960}},
        {"a 9:19.5 phone", 780, 1688, {0, 0, 780, 1688}},
        {"9:21 exactly", 900, 2100, {0, 0, 900, 2100}},
        {"taller than 9:21: bars above and below", 900, 2300, {0, 100, 900, 2100}},
        {"wider than 9:16: bars left and right", 1920, 1080, {656, 0, 608, 1080}},
        {"empty framebuffer", 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Inside the range the whole framebuffer is used, as with 780 / 1688 = 0.462. At 900 x
        // 2300 the ratio 0.391 is below 9 / 21, so the height becomes 2100.
        Viewport v = Viewport::Fill(c.fbw, c.fbh, 9.0f / 21, 9.0f / 16);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
    }
}

TEST(Viewport, MapsFramebufferPointsIntoItsOwnPixels) {
    Viewport v = Viewport::Letterbox(1920, 1080, 9.0f / 16);
    EXPECT_EQ(v.ToLocal({656, 0}), (Vec2{0, 0}));
    EXPECT_TRUE(v.Contains({700, 500}));
    EXPECT_FALSE(v.Contains({100, 500})); // in the left bar
    // The right edge is exclusive: x = 1264 is the first column of the right bar.
    EXPECT_FALSE(v.Contains({656 + 608, 500}));
}

} // namespace
} // namespace dh
