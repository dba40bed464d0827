/*
 * Renders the sample scene without a window, saves it as a PNG and reads the file back to check
 * size, orientation and colours. The failure test asks for saves that cannot work and expects
 * false plus log output. Both write into a temporary folder that lives for one test.
 */
#include "engine/platform/headless/Screenshot.h"
#include "engine/log/Log.h"
#include "engine/platform/headless/OffscreenContext.h"
#include "engine/render/SampleScene.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <unistd.h>

namespace dh {
namespace {

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from deleting each other's
        // folder in TearDown.
        dir = std::filesystem::temp_directory_path() / ("deckhands-screenshot-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ScreenshotTest, WritesThePortraitFrameAsAPngTopRowFirst) {
    const int w = 180, h = 320;
    SampleScene s = BuildSampleScene(w, h, 0.5f);
    std::filesystem::path file = dir / "frame.png";
    // A machine that cannot render offscreen skips the test instead of failing it.
    if (!SaveScreenshot(s.list, w, h, file))
        GTEST_SKIP() << "no offscreen OpenGL ES 3 here (EGL surfaceless platform); screenshot not checked";

    int fw = 0, fh = 0, channels = 0;
    // Asking for 4 channels makes stb_image return RGBA whatever the file holds, which the stride
    // of 4 in the lookup below relies on.
    unsigned char* pixels = stbi_load(file.string().c_str(), &fw, &fh, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(fw, w);
    ASSERT_EQ(fh, h);
    auto at = [&](int x, int yFromTop) {
        const unsigned char* p = pixels + (yFromTop * w + x) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    // The sky is in the file's first rows, the start button near its last ones.
    auto sky = at(w / 10, 1);
    EXPECT_GT(sky[2], 190);
    EXPECT_GT(sky[2], sky[0] + 25);
    const ScreenRect& b = s.startButton;
    // The button rectangle measures y from the bottom, while file rows count from the top. With h
    // = 320, a button centre at y = 40 is read from row 279.
    auto button = at(static_cast<int>(b.x + b.width * 0.1f), h - 1 - static_cast<int>(b.y + b.height / 2));
    EXPECT_GT(button[1], button[0] + 70);
    EXPECT_EQ(button[3], 255);
    stbi_image_free(pixels);
}

TEST_F(ScreenshotTest, ABadSizeOrAnUnwritablePathFailsWithALogLine) {
    DrawList list = BuildSampleScene(64, 64, 0).list;
    LogCapture log;
    EXPECT_FALSE(SaveScreenshot(list, 0, 64, dir / "none.png"));
    EXPECT_FALSE(WritePng(PixelImage{}, dir / "empty.png"));
    // The unwritable path is tried only where a context can be made; elsewhere the save would fail
    // for lack of one and prove nothing about the path.
    if (std::unique_ptr<OffscreenContext> probe = OffscreenContext::Create(8, 8)) {
        probe.reset();
        EXPECT_FALSE(SaveScreenshot(list, 64, 64, dir / "no-such-folder" / "x.png"));
    }
    // The zero size and the empty image need no graphics context to fail, so two lines are
    // expected on any machine.
    EXPECT_GE(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("[render]"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.png"));
}

} // namespace
} // namespace dh
