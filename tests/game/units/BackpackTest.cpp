/*
 * Checks the carrying limit of a backpack through its public calls: loads are added, the totals
 * and free space are read back, and a listener counts the notifications. Each case builds its own
 * backpack, so no load carries over between them.
 */
#include "game/units/Backpack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

TEST(BackpackTest, AvailableCountIsWhatFitsOfTheAsk) {
    struct Case {
        std::vector<int> loads;
        int ask;
        int expected;
    };
    // With a capacity of 5, the answer is the smaller of the ask and the space left, never below
    // 0: a load of 1 leaves 4 of an ask of 9, and a load of 6 gives 0, not -1.
    const Case cases[] = {
        {{}, 3, 3},  {{4}, 3, 1}, {{2, 3}, 3, 0},
        {{}, 0, 0},  {{1}, 9, 4}, {{6}, 1, 0}, // over-full, as an unchecked addition can leave it
        {{}, -2, 0},                           // a negative ask fits nothing
    };
    for (const Case& c : cases) {
        Backpack backpack(5);
        for (int count : c.loads)
            backpack.AddResurceItem({"wood", count});
        SCOPED_TRACE("load " + std::to_string(backpack.GetCountitems()) + ", ask " + std::to_string(c.ask));
        EXPECT_EQ(backpack.AvailableCount(c.ask), c.expected);
    }
}

TEST(BackpackTest, TheLoadIsTheSumOfItsLoadsAndFreeSpaceEndsExactlyAtTheCapacity) {
    Backpack backpack(5);
    EXPECT_EQ(backpack.MaxCount(), 5);
    EXPECT_TRUE(backpack.HaveFreeSpace());
    backpack.AddResurceItem({"wood", 1});
    backpack.AddResurceItem({"stone", 2});
    EXPECT_EQ(backpack.GetCountitems(), 3);
    EXPECT_EQ(backpack.AvailableCount(5), 2);
    EXPECT_TRUE(backpack.HaveFreeSpace());
    backpack.AddResurceItem({"wood", 2});
    EXPECT_EQ(backpack.GetCountitems(), 5);
    EXPECT_FALSE(backpack.HaveFreeSpace());
    // Loads stay separate entries in the order they came: the second wood load does not join the
    // first.
    ASSERT_EQ(backpack.ResurceItems().size(), 3u);
    EXPECT_EQ(backpack.ResurceItems()[1].id, "stone");

    backpack.ClearBackPack();
    EXPECT_EQ(backpack.GetCountitems(), 0);
    EXPECT_TRUE(backpack.ResurceItems().empty());
    // With no capacity, even an empty backpack is full.
    EXPECT_EQ(Backpack(0).HaveFreeSpace(), false);
}

TEST(BackpackTest, EveryAdditionAndEveryClearingNotifiesOnce) {
    Backpack backpack(5);
    backpack.AddResurceItem({"wood", 1}); // no listener yet: nothing to call
    int calls = 0;
    backpack.onUpdate = [&] { ++calls; };
    backpack.AddResurceItem({"wood", 1});
    EXPECT_EQ(calls, 1);
    backpack.ClearBackPack();
    EXPECT_EQ(calls, 2);
    backpack.ClearBackPack();
    EXPECT_EQ(calls, 3) << "clearing an empty backpack still notifies";
    // The listener sees the new state.
    backpack.onUpdate = [&] { calls = backpack.GetCountitems(); };
    // A call made before the load was stored would set 0 here, not 4.
    backpack.AddResurceItem({"wood", 4});
    EXPECT_EQ(calls, 4);
}

} // namespace
} // namespace dh
