/*
 * Turns each notification into a JSON object, dumps it to a single line and hands that to the data
 * folder's append, with the file names and the size limit kept in one shared LineFile. Both
 * notifications end in AppendLine, which drops the record with a log line while no data folder is
 * set.
 */
#include "game/services/JsonLinesAnalytics.h"

#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Json.h"
#include "engine/storage/LineFile.h"

#include <string>

namespace dh {

namespace {

const LineFile& Lines() {
    static const LineFile file{std::string(JsonLinesAnalytics::FILE_NAME),
                               std::string(JsonLinesAnalytics::OLD_FILE_NAME), JsonLinesAnalytics::MAX_BYTES,
                               "analytics"};
    return file;
}

void AppendLine(const Json& record) {
    if (DataFolder::Root().empty()) {
        LogTagged("analytics", "no data folder set, event dropped");
        return;
    }
    DataFolder::AppendLines(Lines(), DumpJson(record) + "\n");
}

} // namespace

void JsonLinesAnalytics::GameStarted(std::string_view level) {
    Json record = Json::object();
    record["event"] = "game started";
    record["level"] = std::string(level);
    AppendLine(record);
}

void JsonLinesAnalytics::GameFinished(bool won, float score, std::string_view level,
                                      const AnalyticsProperties* properties) {
    Json record = Json::object();
    record["event"] = "game finished";
    record["won"] = won;
    record["score"] = score;
    record["level"] = std::string(level);
    if (properties) {
        Json map = Json::object();
        // The visit passes each value in its own type, so 7 is written as a number and true as a
        // boolean, not as text.
        for (const AnalyticsProperties::Entry& e : properties->Entries())
            std::visit([&](const auto& v) { map[e.key] = v; }, e.value);
        record["properties"] = std::move(map);
    }
    AppendLine(record);
}

} // namespace dh
