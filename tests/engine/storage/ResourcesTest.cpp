/*
 * Checks that text resources are loaded by relative name from below one root folder, and that
 * names of a doubtful form are turned down before they count as missing. The fixture builds an
 * assets folder with a file beside it, and the log text tells a refused name from one that is
 * merely absent.
 */
#include "engine/storage/Resources.h"
#include "engine/log/Log.h"
#include "engine/storage/FileIo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace dh {
namespace {

class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "assets" / "islands");
        dir.Put("assets/catalogue.json", "{\"units\":[]}");
        dir.Put("assets/islands/first.json", "{}");
        dir.Put("outside.json", "secret");
        SetResourceRoot(dir / "assets");
    }
    // The root is process-wide and the folder goes away with the fixture, so it must not stay set.
    void TearDown() override { SetResourceRoot({}); }
    test::TempDir dir;
};

TEST_F(Resources, LoadsFilesAndSubfolderFilesOfTheAssetsFolder) {
    EXPECT_EQ(LoadTextResource("catalogue.json"), "{\"units\":[]}");
    EXPECT_EQ(LoadTextResource("islands/first.json"), "{}");
    LogCapture log;
    EXPECT_FALSE(LoadTextResource("islands/missing.json"));
    EXPECT_TRUE(log.Contains("no such resource"));
}

TEST_F(Resources, NamesThatCouldLeaveTheFolderAreRefused) {
    // Several of these would reach an existing file if passed on as a path, such as
    // "islands//first.json" or "../outside.json", so the form of the name alone must decide. The
    // length 16 keeps the NUL and the x behind the 14 characters of catalogue.json.
    const std::string refused[] = {"",
                                   "/etc/passwd",
                                   "../outside.json",
                                   "islands/../../outside.json",
                                   "islands//first.json",
                                   "islands/",
                                   "./catalogue.json",
                                   ".hidden",
                                   "islands\\first.json",
                                   std::string("catalogue.json\0x", 16),
                                   "islands/."};
    for (const std::string& name : refused) {
        LogCapture log;
        EXPECT_FALSE(LoadTextResource(name)) << PrintableName(name);
        EXPECT_TRUE(log.Contains("refused name")) << PrintableName(name);
    }
}

} // namespace
} // namespace dh
