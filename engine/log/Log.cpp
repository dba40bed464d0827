#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <optional>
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

// The line as sinks receive it, and the copy of the sinks walked (a sink may remove itself
// while it runs). The outermost line of each thread uses storage kept from its last line,
// so that the game's steady lines (a blow, a death) log without allocating; a line logged
// by a sink gets storage of its own.
struct Walk {
    std::string text;
    std::vector<SinkEntry> sinks;
};

void Write(std::optional<std::string_view> tag, std::string_view line) {
    thread_local Walk kept;
    thread_local bool busy = false;
    Walk nested;
    const bool outer = !busy;
    Walk& walk = outer ? kept : nested;
    busy = true;
    struct Release {
        bool outer;
        ~Release() {
            if (outer)
                busy = false;
        }
    } release{outer};

    walk.text.clear();
    if (tag) {
        walk.text += '[';
        walk.text += *tag;
        walk.text += "] ";
    }
    walk.text += line;
    LogState& s = State();
    if (s.toStderr) {
        walk.text += '\n';
        std::fwrite(walk.text.data(), 1, walk.text.size(), stderr);
        walk.text.pop_back();
    }
    if (s.sinks.empty())
        return;
    walk.sinks = s.sinks;
    for (const SinkEntry& e : walk.sinks)
        e.sink(walk.text);
}

} // namespace

void Log(std::string_view line) {
    Write(std::nullopt, line);
}

void LogTagged(std::string_view tag, std::string_view line) {
    Write(tag, line);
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
