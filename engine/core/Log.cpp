#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    LogLevel minimum = LogLevel::Info;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

char Log::LevelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return 'I';
        case LogLevel::Warning: return 'W';
        case LogLevel::Error: return 'E';
    }
    return '?';
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (level < state.minimum) return;
    const std::string line(text);
    if (state.sinks.empty()) {
        std::fprintf(stderr, "[%c] %s\n", LevelLetter(level), line.c_str());
        return;
    }
    // Copy so that a sink may add or remove sinks while we deliver.
    const auto sinks = state.sinks;
    for (const auto& [id, sink] : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    const int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }
void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
LogLevel Log::MinimumLevel() { return State().minimum; }

LogCapture::LogCapture() {
    sinkId_ = Log::AddSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}
LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const Line& line : lines_)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const Line& line : lines_)
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::CountLevel(LogLevel level) const {
    int n = 0;
    for (const Line& line : lines_)
        if (line.level == level) ++n;
    return n;
}

}  // namespace engine
