#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace dh {

namespace {

struct SinkEntry {
    int id;
    LogSink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool toStderr = true;
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

void Log(std::string_view line) {
    LogState& s = State();
    std::string text(line);
    if (s.toStderr) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    // A sink may remove itself while it runs, so walk a copy.
    std::vector<SinkEntry> sinks = s.sinks;
    for (const SinkEntry& e : sinks)
        e.sink(text);
}

void LogTagged(std::string_view tag, std::string_view line) {
    std::string text;
    text.reserve(tag.size() + line.size() + 3);
    text += '[';
    text += tag;
    text += "] ";
    text += line;
    Log(text);
}

int AddLogSink(LogSink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void RemoveLogSink(int id) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& e) { return e.id == id; }),
                sinks.end());
}

void SetLogToStderr(bool on) {
    State().toStderr = on;
}

LogCapture::LogCapture() : sinkId(AddLogSink([this](const std::string& l) { lines.push_back(l); })) {}

LogCapture::~LogCapture() {
    RemoveLogSink(sinkId);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

int LogCapture::Count(std::string_view exactLine) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), exactLine));
}

} // namespace dh
