/*
 * Checks that the screen's captions, pictures and texts are read from JSON section by section. The
 * shipped asset must load silently; a damaged section must log its name and keep its default
 * without stopping the sections beside it. The texts go one level finer, since a bad line there
 * leaves the other lines readable.
 */
#include "game/scene/ScreenConfig.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

TEST(ScreenConfig, TheShippedAssetLoadsWithoutAComplaint) {
    LogCapture log;
    ScreenConfig config = ScreenConfig::Load("screen.json");
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    std::vector<std::string> ids;
    for (const ScreenButtonTexts& button : config.unitButtons)
        ids.push_back(button.id);
    // Comparing whole vectors checks the count and the order of the buttons as well as their ids.
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_GE(config.nextBoatPictures.size(), ScreenConfig::MIN_NEXT_BOAT_PICTURES);
    EXPECT_EQ(config.levelCompleteWindow.title, "Level complete");
}

TEST(ScreenConfig, ADamagedSectionKeepsItsDefaultWithALineAndTheOthersAreRead) {
    const ScreenConfig defaults;
    struct Case {
        const char* what;
        std::string section;
        const char* logged;
    };
    // The sections are fragments of an object's body, not whole JSON texts; the loop adds the
    // braces.
    const std::vector<Case> table = {
        {"unit buttons that are not a list", R"("unitButtons":{"id":"1"})", "unitButtons"},
        {"a unit button without an id", R"("unitButtons":[{"caption":"A"}])", "unitButtons"},
        {"an empty caption", R"("upgradeButton":{"caption":""})", "upgradeButton"},
        {"two boat pictures", R"("nextBoatPictures":["a","b"])", "nextBoatPictures"},
        {"a picture that is a number", R"("nextBoatPictures":["a","b",3])", "nextBoatPictures"},
        {"a window without a button", R"("restartWindow":{"title":"Lost"})", "restartWindow"},
        {"a line that is a number", R"("texts":{"level":4,"boardFull":"No room"})", "texts.level"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // A good startButton is joined to each damaged section, so reading "Go" below proves that
        // the damage did not cost the rest of the text.
        ScreenConfig config =
            ScreenConfig::Parse("{" + c.section + R"(,"startButton":{"caption":"Go"}})", "screen.json");
        EXPECT_TRUE(log.Contains(c.logged));
        // Sections missing from the text are compared as well: they too must come out as the
        // defaults.
        EXPECT_EQ(config.unitButtons, defaults.unitButtons);
        EXPECT_EQ(config.upgradeButton, defaults.upgradeButton);
        EXPECT_EQ(config.nextBoatPictures, defaults.nextBoatPictures);
        EXPECT_EQ(config.restartWindow, defaults.restartWindow);
        EXPECT_EQ(config.startButton.caption, "Go");
        EXPECT_EQ(config.texts.level, defaults.texts.level);
    }
    // A good line beside a bad one is read.
    ScreenConfig config =
        ScreenConfig::Parse(R"({"texts":{"level":4,"boardFull":"No room"}})", "screen.json");
    EXPECT_EQ(config.texts.boardFull, "No room");
}

} // namespace
} // namespace dh
