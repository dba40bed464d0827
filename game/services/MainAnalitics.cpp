/*
 * Sends each moment of play along two routes in turn: first to the list of sinks as a named event
 * with one property, then to the analytics service, which gets the level as text and, for an
 * ending, a fixed score. The current service is looked up at every call, so one installed in
 * mid-game hears the next event.
 */
#include "game/services/MainAnalitics.h"

#include "game/services/AnalyticsService.h"
#include "game/services/TestAnalitics.h"

#include <string>

namespace dh {

void MainAnalitics::OnCreate() {
    SingletonMono<MainAnalitics>::OnCreate();
    analitics.push_back(std::make_unique<TestAnalitics>());
}

void MainAnalitics::StartLevel(int numLevel) {
    SendToSinks("StartLevel", numLevel);
    AnalyticsService::Current().GameStarted(std::to_string(numLevel));
}

void MainAnalitics::FinishLevel(int numLevel) {
    SendToSinks("FinishLevel", numLevel);
    AnalyticsService::Current().GameFinished(true, 100.0f, std::to_string(numLevel), nullptr);
}

void MainAnalitics::LevelFailed(int numLevel) {
    SendToSinks("Level failed", numLevel);
    AnalyticsService::Current().GameFinished(false, 0.0f, std::to_string(numLevel), nullptr);
}

void MainAnalitics::SendToSinks(const std::string& nameEvent, int numLevel) {
    // Every sink sees the same map.
    AnalyticsProperties properties;
    properties.Set("level number", numLevel);
    for (const auto& sink : analitics)
        if (sink)
            sink->SendAnalyticsEvent(nameEvent, properties);
}

} // namespace dh
