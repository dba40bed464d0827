#pragma once

#include "game/core/SingletonMono.h"
#include "game/services/Analitics.h"

#include <memory>
#include <vector>

namespace dh {

// Reports the three moments of play: each becomes a named event with the property
// "level number", handed to every sink in list order, and then a notification of the
// analytics service (AnalyticsService::Current()).
//
// numLevel: the "Level" preference value, the zero-based index of the level played.
class MainAnalitics : public SingletonMono<MainAnalitics> {
public:
    // Registers as the single instance and adds the one sink, a TestAnalitics.
    void OnCreate() override;

    // "StartLevel"; the service hears that the game started.
    void StartLevel(int numLevel);
    // "FinishLevel"; the service hears a won game with score 100.
    void FinishLevel(int numLevel);
    // "Level failed"; the service hears a lost game with score 0.
    void LevelFailed(int numLevel);

    std::vector<std::unique_ptr<Analitics>> analitics; // the sinks, in the order they hear events

private:
    void SendToSinks(const std::string& nameEvent, int numLevel);
};

} // namespace dh
