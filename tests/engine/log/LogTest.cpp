#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dh {
namespace {

class LogLines : public ::testing::Test {
protected:
    LogLines() { SetLogToStderr(false); }
    ~LogLines() override { SetLogToStderr(true); }
};

// The text of each line is kept from line to line; a line a sink logs while it hears
// another must reach every sink whole, and the outer line must go on unchanged after it.
TEST_F(LogLines, ALineLoggedByASinkReachesEverySinkAndLeavesTheOuterLineWhole) {
    std::vector<std::string> heard;
    int echo = AddLogSink([&](const std::string& line) {
        if (line == "a blow that is long enough to live on the heap")
            LogTagged("echo", "a nested line, also longer than a short string");
        heard.push_back("first: " + line);
    });
    int second = AddLogSink([&](const std::string& line) { heard.push_back("second: " + line); });
    Log("a blow that is long enough to live on the heap");
    Log("short");
    RemoveLogSink(echo);
    RemoveLogSink(second);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "first: [echo] a nested line, also longer than a short string",
                         "second: [echo] a nested line, also longer than a short string",
                         "first: a blow that is long enough to live on the heap",
                         "second: a blow that is long enough to live on the heap",
                         "first: short",
                         "second: short",
                     }));
}

TEST_F(LogLines, ASinkThatRemovesItselfStillLetsTheOthersHearTheLine) {
    std::vector<std::string> heard;
    int self = 0;
    self = AddLogSink([&](const std::string& line) {
        heard.push_back("leaving: " + line);
        RemoveLogSink(self);
    });
    int staying = AddLogSink([&](const std::string& line) { heard.push_back("staying: " + line); });
    LogTagged("tag", "one");
    Log("two");
    RemoveLogSink(staying);
    EXPECT_EQ(heard, (std::vector<std::string>{"leaving: [tag] one", "staying: [tag] one", "staying: two"}));
}

} // namespace
} // namespace dh
