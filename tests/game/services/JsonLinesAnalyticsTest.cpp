/*
 * Checks the analytics service that appends one JSON object per line to a file in the data folder.
 * The fixture gives each test a temporary folder and a service; a test calls the notifications and
 * then reads the raw bytes back from disk. Tests that need an earlier state write the file first,
 * because the service has to cope with what a previous run left there. The failure cases watch the
 * captured log instead, since the notifications return nothing.
 */
#include "game/services/JsonLinesAnalytics.h"
#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Json.h"
#include "game/TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace dh {
namespace {

class JsonLines : public ::testing::Test {
protected:
    std::filesystem::path File(std::string_view name = JsonLinesAnalytics::FILE_NAME) const {
        return folder.Path() / std::string(name);
    }
    // A file that is missing or cannot be opened reads as an empty string, with no failure
    // reported here.
    std::string Contents(std::string_view name = JsonLinesAnalytics::FILE_NAME) const {
        std::ifstream in(File(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Put(std::string_view contents) const {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out << contents;
    }
    // The file's lines, without their line breaks; the file must end in one.
    std::vector<std::string> Lines() const {
        std::string text = Contents();
        // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void.
        // Text after the last line break is left out of the result.
        EXPECT_TRUE(!text.empty() && text.back() == '\n');
        std::vector<std::string> lines;
        size_t start = 0;
        // For "a\nb\n" the breaks are found at 1 and 3, giving "a" and "b"; the search from 4
        // finds nothing and ends the loop.
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    TempDataFolder folder;
    JsonLinesAnalytics service;
};

TEST_F(JsonLines, EachNotificationAppendsOneCompactLineThatParsesBack) {
    AnalyticsProperties properties;
    properties.Set("level number", 1);
    properties.Set("boat", "Dinghy");
    properties.Set("tutorial", true);
    service.GameStarted("0");
    service.GameFinished(true, 100.0f, "0", nullptr);
    service.GameFinished(false, 0.0f, "1", &properties);

    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // Compared as text, which pins the member order and the absence of spaces; the other two
    // records are compared as parsed values, so the spelling of a number does not matter there.
    EXPECT_EQ(lines[0], "{\"event\":\"game started\",\"level\":\"0\"}");
    std::vector<Json> records;
    for (const std::string& line : lines) {
        std::optional<Json> record = ParseJson(line, "analytics line");
        ASSERT_TRUE(record) << line;
        records.push_back(*record);
    }
    EXPECT_EQ(records[1], Json::parse(R"({"event":"game finished","won":true,"score":100,"level":"0"})"));
    EXPECT_EQ(records[2], Json::parse(R"({"event":"game finished","won":false,"score":0,"level":"1",
                                         "properties":{"level number":1,"boat":"Dinghy","tutorial":true}})"));
}

TEST_F(JsonLines, ALineTornByAnEarlierCrashIsClosedOffBeforeTheNextOne) {
    const std::string whole = R"({"event":"game started","level":"2"})";
    const std::string torn = R"({"event":"game fini)";
    // The torn record has no line break after it. Without one being added first, the next event
    // would be glued to it and both would be unreadable. The second event then shows that no blank
    // line comes between whole records.
    Put(whole + "\n" + torn);
    service.GameStarted("3");
    service.GameStarted("4");
    EXPECT_EQ(Lines(), (std::vector<std::string>{whole, torn, R"({"event":"game started","level":"3"})",
                                                 R"({"event":"game started","level":"4"})"}));
}

TEST_F(JsonLines, AFullFileIsSetAsideAndAFreshOneStarted) {
    std::string full;
    const std::string line = R"({"event":"game started","level":"7"})"
                             "\n";
    // A line is 37 bytes, so the loop leaves the file 10 to 46 bytes short of MAX_BYTES. It is
    // therefore the record about to be added that sets the file aside, not a file already over the
    // limit.
    while (full.size() + line.size() <= JsonLinesAnalytics::MAX_BYTES - 10)
        full += line;
    Put(full);
    service.GameStarted("8");
    EXPECT_EQ(Contents(JsonLinesAnalytics::OLD_FILE_NAME), full);
    EXPECT_EQ(Lines(), std::vector<std::string>{R"({"event":"game started","level":"8"})"});
    // Below the limit the file just grows.
    service.GameStarted("9");
    EXPECT_EQ(Lines().size(), 2u);
    // A second move would have replaced the old file with the one-line new one.
    EXPECT_EQ(Contents(JsonLinesAnalytics::OLD_FILE_NAME), full);
}

TEST_F(JsonLines, AFileThatCannotBeWrittenIsLoggedAndTheEventDropped) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& folder)> prepare;
    };
    const Case cases[] = {
        {"the data folder is a file",
         [](const std::filesystem::path& dir) {
             std::ofstream(dir / "plain") << "x";
             DataFolder::SetRoot(dir / "plain");
         }},
        {"the data folder cannot be created",
         [](const std::filesystem::path& dir) {
             // A regular file stands where a parent directory is needed, so "inner" cannot be
             // created under it.
             std::ofstream(dir / "plain") << "x";
             DataFolder::SetRoot(dir / "plain" / "inner");
         }},
        {"a folder in the file's place",
         [](const std::filesystem::path& dir) {
             std::filesystem::create_directory(dir / JsonLinesAnalytics::FILE_NAME);
         }},
        {"a FIFO in the file's place",
         [](const std::filesystem::path& dir) {
             // A plain blocking open of a FIFO for writing waits until someone reads from it.
             // Nobody does here, so the test also shows that the service returns instead of
             // hanging the game.
             ASSERT_EQ(::mkfifo((dir / JsonLinesAnalytics::FILE_NAME).c_str(), 0644), 0);
         }},
        {"no data folder set", [](const std::filesystem::path&) { DataFolder::SetRoot(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that one case's obstacle is not in the way of the next.
        TempDataFolder scratch;
        c.prepare(scratch.Path());
        // Starts after the preparation, so only messages from the two notifications are counted:
        // one for each dropped event.
        LogCapture log;
        service.GameStarted("0");
        service.GameFinished(true, 100.0f, "0", nullptr);
        EXPECT_EQ(log.Lines().size(), 2u);
        for (const std::string& line : log.Lines())
            EXPECT_EQ(line.rfind("[analytics] ", 0), 0u) << line;
    }
}

TEST_F(JsonLines, ALinkInTheFilesPlaceIsNotFollowed) {
    // Beside the temporary folder and not inside it, with a name derived from the folder's own, so
    // the test has to remove it itself at the end.
    const std::filesystem::path elsewhere =
        folder.Path().parent_path() / (folder.Path().filename().string() + ".x");
    std::ofstream(elsewhere) << "someone else's file\n";
    std::filesystem::create_symlink(elsewhere, File());
    LogCapture log;
    service.GameStarted("0");
    EXPECT_TRUE(log.Contains("cannot open, event dropped"));
    std::ifstream in(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's file\n");
    std::filesystem::remove(elsewhere);
}

} // namespace
} // namespace dh
