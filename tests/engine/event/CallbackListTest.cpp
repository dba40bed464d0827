/*
 * Checks that a callback list stays consistent when its callbacks change it during a call: by
 * removing another callback, adding one, or destroying the list itself.
 */
#include "engine/event/CallbackList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dh {
namespace {

TEST(CallbackList, CallsInAddOrderAndChangesMadeDuringACallTakeEffectSafely) {
    CallbackList<int> list;
    std::vector<std::string> heard;
    // Declared ahead of the first callback, which captures it by reference and so sees the id
    // assigned further down.
    CallbackList<int>::Id second = 0;
    list.Add([&](int v) {
        heard.push_back("first " + std::to_string(v));
        list.Remove(second);                                                    // not yet called: skipped
        list.Add([&](int w) { heard.push_back("late " + std::to_string(w)); }); // waits for the next call
    });
    second = list.Add([&](int) { heard.push_back("second"); });
    list.Add([&](int) { heard.push_back("third"); });

    list.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "third"}));
    EXPECT_FALSE(list.Remove(second));
    EXPECT_FALSE(list.Remove(0));
    // The first, the third and the late callback remain.
    EXPECT_EQ(list.Count(), 3);
}

TEST(CallbackList, ACallbackMayDestroyTheList) {
    auto list = std::make_unique<CallbackList<>>();
    int after = 0;
    // Invoke is still running when its list goes, so it must neither call the next callback nor
    // read the list's members afterwards.
    list->Add([&] { list.reset(); });
    list->Add([&] { ++after; });
    list->Invoke();
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(after, 0);
}

} // namespace
} // namespace dh
