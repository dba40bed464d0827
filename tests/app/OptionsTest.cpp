/*
 * Checks how command line arguments become an Options value. ParseOptions returns the options
 * together with an error text, and an empty text means the line was accepted. Each test of a good
 * line therefore asserts the empty error first and looks at the values afterwards.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

TEST(Options, HeadlessRunWithEveryValue) {
    // Capture is accepted here because the line also names a data folder; the last cases of
    // BadLinesAreRefused show it refused without one.
    ParsedOptions p = ParseOptions({"--headless", "--capture", "--frames", "30", "--data-dir", "/tmp/x", "--seed",
                                    "7", "--dump-state", "/tmp/x/state.json"});
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.options.headless);
    EXPECT_TRUE(p.options.capture);
    EXPECT_EQ(p.options.frames, 30);
    EXPECT_EQ(p.options.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(p.options.seed, 7u);
    EXPECT_EQ(p.options.dumpState, std::filesystem::path("/tmp/x/state.json"));
}

TEST(Options, ScreenshotWithItsSize) {
    ParsedOptions p = ParseOptions({"--screenshot", "shot.png", "--frames", "120", "--size", "270x480"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.screenshot, std::filesystem::path("shot.png"));
    EXPECT_EQ(p.options.frames, 120);
    EXPECT_EQ(p.options.width, 270);
    EXPECT_EQ(p.options.height, 480);
    // Both ends of the allowed range, and a capital X.
    p = ParseOptions({"--size", "16X4096"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.width, 16);
    EXPECT_EQ(p.options.height, 4096);
}

TEST(Options, NothingGivenKeepsDefaults) {
    ParsedOptions p = ParseOptions({});
    ASSERT_EQ(p.error, "");
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.capture);
    // An option that was not given stays unset, so the caller can tell it from one given with a
    // value. The size differs: it falls back to 540 x 960.
    EXPECT_FALSE(p.options.dataDir);
    EXPECT_FALSE(p.options.seed);
    EXPECT_FALSE(p.options.dumpState);
    EXPECT_FALSE(p.options.screenshot);
    EXPECT_EQ(p.options.width, 540);
    EXPECT_EQ(p.options.height, 960);
}

TEST(Options, BadLinesAreRefused) {
    // Numbers must be whole, in range and use up their entire text, so 12x, 1e3 and 99999999999
    // fail. A missing value and an empty path are both errors. For the size, 15 and 4097 lie one
    // outside the range of 16 to 4096, and extra parts, spaces or another separator are not
    // tolerated.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--frames", "12x"},
        {"--frames", "1e3"},
        {"--seed", "-1"},
        {"--seed"},
        {"--data-dir"},
        {"--data-dir", ""},
        {"headless"},
        {"--frames", "99999999999"},
        {"--dump-state"},
        {"--dump-state", ""},
        {"--screenshot"},
        {"--screenshot", ""},
        {"--size"},
        {"--size", "540"},
        {"--size", "x960"},
        {"--size", "540x"},
        {"--size", "0x960"},
        {"--size", "540x-1"},
        {"--size", "15x960"},
        {"--size", "540x4097"},
        {"--size", "540x960x2"},
        {"--size", " 540x960"},
        {"--size", "540*960"},
        // Capture mode resets the saves: only of a folder named on the line.
        {"--capture"},
        {"--capture", "--headless", "--frames", "5"},
    };
    for (const auto& args : cases) {
        // Joins the arguments only to name the failing case in the message.
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        EXPECT_NE(ParseOptions(args).error, "") << line;
    }
}

} // namespace
} // namespace dh
