#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

// The engine's diagnostic log: plain text lines to stderr and to every added sink.
// Engine subsystems prefix their lines with a tag ("[storage] ...") so a reader
// can tell where bad data was met; game lines are written as the game words them.
void Log(std::string_view line);
void LogTagged(std::string_view tag, std::string_view line);

using LogSink = std::function<void(const std::string&)>;
// Returns an id for RemoveLogSink.
int AddLogSink(LogSink sink);
void RemoveLogSink(int id);
// Off by default only in tests that flood the log on purpose.
void SetLogToStderr(bool on);

// Collects every line logged while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view exactLine) const;
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
    int sinkId;
};

} // namespace dh
