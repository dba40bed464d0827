/*
 * Covers a price list keyed by resource kind, both when it is filled directly and when it is
 * parsed from JSON text. Bad input never stops the parse: a damaged entry is skipped, text of the
 * wrong shape gives an empty list, and either way the log says so.
 */
#include "game/board/ResurceData.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace dh {
namespace {

TEST(ResurceData, GetPriceTakesTheFirstEntryOfTheKind) {
    ResurceData data;
    data.SetResurcePrices({{"wood", 2}, {"stone", 3}, {"wood", 50}});
    EXPECT_EQ(data.GetPrice("wood"), 2);
    EXPECT_EQ(data.GetPrice("stone"), 3);
    EXPECT_EQ(data.ResurcePrices().size(), 3u);
}

TEST(ResurceData, GetPriceOfAnUnlistedKindIsNoneAndLogged) {
    ResurceData data;
    data.SetResurcePrices({{"wood", 2}});
    // Kinds match exactly, so a capital letter or a trailing space is enough to miss "wood".
    for (const char* id : {"Wood", "wood ", "", "gold"}) {
        SCOPED_TRACE(id);
        LogCapture log;
        EXPECT_FALSE(data.GetPrice(id));
        EXPECT_TRUE(log.Contains("[prices] no price for resource"));
    }
}

TEST(ResurceData, ParseSkipsDamagedEntriesAndKeepsTheRest) {
    LogCapture log;
    // Entries 1 to 5 are dropped, and 1.5 is refused rather than rounded. Entry 6 has an id but no
    // price and stays, priced 0: a missing price is no damage, a missing id is.
    ResurceData data = ResurceData::Parse(R"({"resurcePrices":[{"id":"wood","price":2},{"id":"x","price":-1},
        {"price":4},{"id":"","price":4},{"id":"y","price":1.5},"gold",{"id":"stone"}]})",
                                          "prices.json");
    std::vector<ResurcePrice> expected = {{"wood", 2}, {"stone", 0}};
    EXPECT_EQ(data.ResurcePrices(), expected);
    for (const char* line :
         {"resurcePrices[1]: \"price\" is below 0", "resurcePrices[2]: \"id\" is missing",
          "resurcePrices[3]: \"id\" is empty", "resurcePrices[4]: \"price\" is not an integer",
          "resurcePrices[5]: not a JSON object"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

TEST(ResurceData, ParseOfTextThatIsNoPriceListGivesAnEmptyOne) {
    for (const char* text : {"", "[{\"id\":\"wood\"}]", R"({"resurcePrices":3})", "{}"}) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_TRUE(ResurceData::Parse(text, "prices.json").ResurcePrices().empty());
        EXPECT_TRUE(log.Contains("the price list is empty"));
    }
}

} // namespace
} // namespace dh
