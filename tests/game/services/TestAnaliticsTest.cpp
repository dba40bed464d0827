/*
 * Checks the sink that turns analytics calls into log messages, and the property map it prints.
 * Each call must produce a single message, with keys and values on lines of their own inside it.
 * The map's order matters because it decides the order of those lines.
 */
#include "game/services/TestAnalitics.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

TEST(TestAnalitics, WritesOneLogMessagePerCall) {
    // One value of each kind: integer, text, boolean and fraction.
    AnalyticsProperties mixed;
    mixed.Set("level number", 3);
    mixed.Set("boat", "Dinghy");
    mixed.Set("tutorial", false);
    mixed.Set("share", 0.25);
    AnalyticsProperties empty;

    TestAnalitics sink;
    LogCapture log;
    sink.SendAnalyticsEvent("Opened");
    sink.SendAnalyticsEvent("StartLevel", mixed);
    sink.SendAnalyticsEvent("Nothing", empty);
    sink.UpdatePropertyes(mixed);
    sink.UpdatePropertyes(empty);
    // An event sent without a map is the bare name, while an empty map still adds the line break
    // after the name: "Opened" against "Nothing\n".
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Opened",
                  "StartLevel\nlevel number\n3\nboat\nDinghy\ntutorial\nfalse\nshare\n0.25\n",
                  "Nothing\n",
                  "UpdatePropertyes\nlevel number\n3\nboat\nDinghy\ntutorial\nfalse\nshare\n0.25\n",
                  "UpdatePropertyes\n",
              }));
}

TEST(TestAnalitics, PurchasePricesAreInOrdinaryDecimalNotation) {
    struct Case {
        double price;
        const char* line;
    };
    // Default stream output would turn the last two into 1e+21 and 1.5e-07. The sink has to write
    // out all the digits, yet add no needless zeros: 2.0 becomes "2".
    const Case cases[] = {
        {1.99, "Purchase gems | price = 1.99 | currency USD"},
        {2.0, "Purchase gems | price = 2 | currency USD"},
        {0.0, "Purchase gems | price = 0 | currency USD"},
        {-0.5, "Purchase gems | price = -0.5 | currency USD"},
        {1e21, "Purchase gems | price = 1000000000000000000000 | currency USD"},
        {1.5e-7, "Purchase gems | price = 0.00000015 | currency USD"},
    };
    TestAnalitics sink;
    for (const Case& c : cases) {
        LogCapture log;
        sink.SendPurchaseEvent("gems", c.price, "USD");
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    }
}

TEST(AnalyticsProperties, KeepsInsertionOrderAndReplacesAPresentKeyInPlace) {
    AnalyticsProperties p;
    p.Set("b", 1);
    p.Set("a", std::string("x"));
    // The second "b" keeps the first position, and its value changes from a number to a boolean.
    p.Set("b", true);
    ASSERT_EQ(p.Entries().size(), 2u);
    EXPECT_EQ(p.Entries()[0].key, "b");
    EXPECT_EQ(ValueText(p.Entries()[0].value), "true");
    EXPECT_EQ(p.Entries()[1].key, "a");
    EXPECT_EQ(ValueText(p.Entries()[1].value), "x");
}

} // namespace
} // namespace dh
