#pragma once

#include "game/services/AnalyticsProperties.h"

#include <memory>
#include <string_view>

namespace dh {

// The analytics service outside the game: it is told when a level is played and how
// it ended. A failure inside a service is its own affair; nothing is reported back.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // level: the level number as decimal text.
    virtual void GameStarted(std::string_view level) = 0;
    // score: free scale, the game sends 100 for a win and 0 for a loss; properties: none when absent.
    virtual void GameFinished(bool won, float score, std::string_view level,
                              const AnalyticsProperties* properties) = 0;

    // The service the game reports to: the one installed last, else the JSON lines
    // file in the data folder.
    static AnalyticsService& Current();
    // Another transport, or none to go back to the JSON lines file.
    static void Install(std::unique_ptr<AnalyticsService> service);
};

} // namespace dh
