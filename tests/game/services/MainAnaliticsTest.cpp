/*
 * Checks the component that passes level events on to a list of sinks and then to the installed
 * analytics service. The fixture installs a recording service, loads a scene whose builder creates
 * the component, and fetches it through Instance(). Recording sinks and the recording service
 * write to one shared journal, which makes the order between them visible. The last test leaves
 * the recording service out and reads what reaches the data folder.
 */
#include "game/services/MainAnalitics.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DataFolder.h"
#include "game/TempDataFolder.h"
#include "game/services/AnalyticsService.h"
#include "game/services/JsonLinesAnalytics.h"
#include "game/services/TestAnalitics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace dh {
namespace {

// Everything the sinks and the service hear, in the order they hear it.
using Journal = std::vector<std::string>;

// Each entry starts with a space, so the result can be put straight after an event name:
// "FinishLevel" becomes "FinishLevel level number=4". An empty map adds nothing.
std::string Entries(const AnalyticsProperties& properties) {
    std::string text;
    for (const auto& e : properties.Entries())
        text += " " + e.key + "=" + ValueText(e.value);
    return text;
}

// Holds references to the journal and the list of maps, so both must outlive the sink.
class RecordingSink : public Analitics {
public:
    RecordingSink(std::string sinkName, Journal& j, std::vector<const AnalyticsProperties*>& maps)
        : name(std::move(sinkName)), journal(j), mapsSeen(maps) {}
    void SendAnalyticsEvent(const std::string& nameEvent) override {
        journal.push_back(name + ": " + nameEvent);
    }
    void SendAnalyticsEvent(const std::string& nameEvent,
                            const AnalyticsProperties& dictionaryEvent) override {
        journal.push_back(name + ": " + nameEvent + Entries(dictionaryEvent));
        // The address is kept for comparison only. The map may be gone once the call returns, so
        // it must not be read through this pointer.
        mapsSeen.push_back(&dictionaryEvent);
    }
    void SendPurchaseEvent(const std::string&, double, const std::string&) override {}
    void UpdatePropertyes(const AnalyticsProperties&) override {}

private:
    std::string name;
    Journal& journal;
    std::vector<const AnalyticsProperties*>& mapsSeen;
};

class RecordingService : public AnalyticsService {
public:
    explicit RecordingService(Journal& j) : journal(j) {}
    void GameStarted(std::string_view level) override {
        journal.push_back("service: started \"" + std::string(level) + "\"");
    }
    void GameFinished(bool won, float score, std::string_view level,
                      const AnalyticsProperties* properties) override {
        std::ostringstream line;
        // With default stream formatting a bool prints as 1 or 0 and 100.0f as 100, hence "won=1
        // score=100" in the expected entries.
        line << "service: finished won=" << won << " score=" << score << " level=\"" << level << "\""
             << (properties ? " with properties" : "");
        journal.push_back(line.str());
    }

private:
    Journal& journal;
};

class Dispatch : public ::testing::Test {
protected:
    Dispatch() {
        AnalyticsService::Install(std::make_unique<RecordingService>(journal));
        // Registered under a name so that loading "Game" again builds a new dispatcher, which the
        // restart test relies on.
        scene.RegisterBuilder("Game",
                              [](Scene& s) { s.CreateNode("analytics").AddComponent<MainAnalitics>(); });
        scene.Load("Game");
        main = MainAnalitics::Instance();
    }
    // Runs before the members are destroyed, so the service is taken out while the journal it
    // refers to still exists. The installed service is global, and leaving it in would also affect
    // later tests.
    ~Dispatch() override { AnalyticsService::Install(nullptr); }

    void AddRecorder(const std::string& name) {
        main->analitics.push_back(std::make_unique<RecordingSink>(name, journal, maps));
    }

    // The journal and the maps are declared before the scene and so destroyed after it; the sinks
    // owned by the scene's component refer to them.
    Journal journal;
    std::vector<const AnalyticsProperties*> maps;
    LogCapture log;
    Scene scene;
    // Valid only until the scene is loaded again.
    MainAnalitics* main = nullptr;
};

TEST_F(Dispatch, RegistersAtStartUpWithOneLoggingSink) {
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(&main->Node(), scene.FindNode("analytics"));
    ASSERT_EQ(main->analitics.size(), 1u);
    EXPECT_NE(dynamic_cast<TestAnalitics*>(main->analitics[0].get()), nullptr);
}

TEST_F(Dispatch, EachMomentLogsItsEventAndThenTellsTheService) {
    struct Case {
        void (*report)(MainAnalitics&, int);
        int level;
        const char* logLine;
        const char* notification;
    };
    const Case cases[] = {
        {[](MainAnalitics& m, int n) { m.StartLevel(n); }, 0, "StartLevel\nlevel number\n0\n",
         "service: started \"0\""},
        {[](MainAnalitics& m, int n) { m.StartLevel(n); }, 3, "StartLevel\nlevel number\n3\n",
         "service: started \"3\""},
        {[](MainAnalitics& m, int n) { m.FinishLevel(n); }, 0, "FinishLevel\nlevel number\n0\n",
         "service: finished won=1 score=100 level=\"0\""},
        {[](MainAnalitics& m, int n) { m.LevelFailed(n); }, 12, "Level failed\nlevel number\n12\n",
         "service: finished won=0 score=0 level=\"12\""},
    };
    // The recorder joins the logging sink already in the list, so each moment shows up both in the
    // log and in the journal.
    AddRecorder("sink");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        log.Clear();
        journal.clear();
        c.report(*main, c.level);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.logLine});
        // The event name is the text before the first line break: "Level failed\nlevel
        // number\n12\n" gives "Level failed", and the sink's entry becomes "sink: Level failed
        // level number=12".
        std::string event = std::string(c.logLine).substr(0, std::string(c.logLine).find('\n'));
        EXPECT_EQ(journal,
                  (Journal{"sink: " + event + " level number=" + std::to_string(c.level), c.notification}));
    }
}

TEST_F(Dispatch, EverySinkHearsTheSameMapInListOrder) {
    AddRecorder("first");
    AddRecorder("second");
    main->FinishLevel(4);
    EXPECT_EQ(journal, (Journal{"first: FinishLevel level number=4", "second: FinishLevel level number=4",
                                "service: finished won=1 score=100 level=\"4\""}));
    ASSERT_EQ(maps.size(), 2u);
    // Equal addresses mean that both sinks were handed one and the same map, not a copy each.
    EXPECT_EQ(maps[0], maps[1]);
    // Three sinks heard the event, but only the logging one writes to the log.
    EXPECT_EQ(log.Count("FinishLevel\nlevel number\n4\n"), 1);
}

TEST_F(Dispatch, ARestartAfterALossStartsTheSameLevelAgain) {
    main->StartLevel(2);
    main->LevelFailed(2);
    // By id, not by address: the allocator may well put the new dispatcher where the
    // freed one was.
    const uint64_t before = main->InstanceId();
    // Replaces the old node and its dispatcher. From here main points at a freed object, so the
    // remaining steps go through Instance().
    scene.Load("Game");
    ASSERT_NE(MainAnalitics::Instance(), nullptr);
    ASSERT_NE(MainAnalitics::Instance()->InstanceId(), before);
    // A fresh dispatcher: one sink again, not one more.
    EXPECT_EQ(MainAnalitics::Instance()->analitics.size(), 1u);
    MainAnalitics::Instance()->StartLevel(2);
    // The service stays installed across the load, so its entries from before and after end up in
    // the same journal. No recording sink was added, hence no sink entries.
    EXPECT_EQ(journal, (Journal{"service: started \"2\"", "service: finished won=0 score=0 level=\"2\"",
                                "service: started \"2\""}));
}

// Without another service installed, the notifications land in the data folder's file.
TEST(DispatchToTheDefaultService, WritesOneLinePerMomentToTheDataFolder) {
    // Must exist before the first event, because the default service writes as soon as it is told.
    TempDataFolder folder;
    Scene scene;
    MainAnalitics& main = scene.CreateNode("analytics").AddComponent<MainAnalitics>();
    main.StartLevel(0);
    main.FinishLevel(0);
    main.StartLevel(1);
    main.LevelFailed(1);
    std::optional<std::string> text = DataFolder::Read(JsonLinesAnalytics::FILE_NAME);
    ASSERT_TRUE(text);
    // Compared byte for byte, which fixes the spelling of scores as 100.0 and 0.0 as well as the
    // order of the members.
    EXPECT_EQ(*text, "{\"event\":\"game started\",\"level\":\"0\"}\n"
                     "{\"event\":\"game finished\",\"won\":true,\"score\":100.0,\"level\":\"0\"}\n"
                     "{\"event\":\"game started\",\"level\":\"1\"}\n"
                     "{\"event\":\"game finished\",\"won\":false,\"score\":0.0,\"level\":\"1\"}\n");
}

} // namespace
} // namespace dh
