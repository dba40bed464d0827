#pragma once

#include "game/services/AnalyticsService.h"

#include <cstddef>
#include <string_view>

namespace dh {

// The game's own analytics service: one compact JSON object per notification, one per
// line, appended to FILE_NAME in the data folder (DataFolder::Root(), read at every
// notification). For example
//     {"event":"game started","level":"3"}
//     {"event":"game finished","won":true,"score":100.0,"level":"3"}
// with "properties":{...} after "level" when a map is given.
//
// A line is built whole and lands with the other writes of its frame (a LineFile of the
// data folder), after them: a level's completion and its line are found together after a
// crash, or neither. A crash cannot leave half a line; a power loss can, and may cost the
// lines of the last few seconds, which are flushed to the disk every few seconds and when
// the app goes to the background or quits. When the file does not end in a line break,
// the next line starts with one, and a reader skips the lines it cannot parse. When an
// append would take the file past MAX_BYTES, the file is first renamed to OLD_FILE_NAME
// (replacing the older one) and a fresh one is started, so the two files never hold much
// more than twice that. Failures are logged under "analytics" and the notification is
// dropped.
class JsonLinesAnalytics : public AnalyticsService {
public:
    static constexpr std::string_view FILE_NAME = "analytics.jsonl";
    static constexpr std::string_view OLD_FILE_NAME = "analytics.old.jsonl";
    static constexpr std::size_t MAX_BYTES = 1024 * 1024;

    void GameStarted(std::string_view level) override;
    void GameFinished(bool won, float score, std::string_view level,
                      const AnalyticsProperties* properties) override;
};

} // namespace dh
