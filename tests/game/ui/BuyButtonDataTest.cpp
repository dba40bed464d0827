/*
 * Checks the colour sets of the buy buttons, both the shipped files and text given in place.
 * Loading and parsing share one rule: a colour that is absent stays white, but anything damaged
 * turns the whole set into the default one and leaves a log line naming the cause.
 */
#include "game/ui/BuyButtonData.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

TEST(BuyButtonData, TheShippedSetsLoadAndTellClickableFromGreyedAtAGlance) {
    LogCapture log;
    BuyButtonData active = BuyButtonData::Load("buybuttons/active.json");
    BuyButtonData inactive = BuyButtonData::Load("buybuttons/inactive.json");
    // The streamed front() is evaluated only when the expectation fails, that is, when there is a
    // line to show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_NE(active.back, inactive.back);
    EXPECT_NE(active.priceText, inactive.priceText);
    EXPECT_NE(active, BuyButtonData{});
}

TEST(BuyButtonData, ReadsEveryColourAndLeavesAnAbsentOneWhite) {
    BuyButtonData data = BuyButtonData::Parse(
        R"({"back":[1,0,0,1],"back2":[0,1,0,0.5],"buttonText":[0,0,1,1],"priceText":[0.5,0.5,0.5,1],"icon":[0,0,0,0]})",
        "set.json");
    EXPECT_EQ(data.back, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(data.back2, (Color{0.0f, 1.0f, 0.0f, 0.5f}));
    EXPECT_EQ(data.buttonText, (Color{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(data.priceText, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // The text has no money icon, so that colour is white, while the icon written as four zeros
    // must stay clear and not count as absent.
    EXPECT_EQ(data.moneyIcon, Color::White());
    EXPECT_EQ(data.icon, Color::Clear());
}

TEST(BuyButtonData, ADamagedSetIsAllWhiteWithALine) {
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    // The row with a bad icon also has a valid back colour: the result must still be the default
    // set, so nothing read before the error may be kept.
    const std::vector<Case> table = {
        {"not JSON", "colours", "parse error"},
        {"an array", "[1,0,0,1]", "not a colour set"},
        {"three channels", R"({"back":[1,0,0]})", "\"back\""},
        {"a channel above one", R"({"back":[1,0,0,1],"icon":[2,0,0,1]})", "\"icon\""},
        {"a negative channel", R"({"priceText":[0,-0.1,0,1]})", "\"priceText\""},
        {"a colour by name", R"({"back2":"red"})", "\"back2\""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(BuyButtonData::Parse(c.text, "set.json"), BuyButtonData{});
        EXPECT_TRUE(log.Contains(c.logged));
    }
    LogCapture log;
    // A missing file ends like a damaged one, with the default set and a log line that contains
    // the file name.
    EXPECT_EQ(BuyButtonData::Load("buybuttons/none.json"), BuyButtonData{});
    EXPECT_TRUE(log.Contains("none.json"));
}

} // namespace
} // namespace dh
