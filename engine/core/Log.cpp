/*
 * Filters log lines by level and hands the ones that pass to the registered sinks. The sinks, the
 * next sink id and the minimum level live in one state that the static calls share. LogCapture is
 * an ordinary sink for as long as it lives, so it collects just the lines that pass the minimum
 * level, and its presence turns off the fallback to standard error.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    LogLevel minimum = LogLevel::Info;
};
// Built on first use, so code that logs or adds a sink during static initialization finds it
// ready.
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

std::string Log::Quote(std::string_view text, size_t maxChars) {
    // Counts source bytes before escaping, so the quoted result can be longer than maxChars.
    size_t keep = std::min(text.size(), maxChars);
    // Back off to the start of a UTF-8 character: continuation bytes are 10xxxxxx.
    if (keep < text.size())
        while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    std::string quoted = "\"";
    for (const char c : text.substr(0, keep)) {
        // Plain char may be signed; UTF-8 bytes from 0x80 up would then be negative and pass the
        // `< 0x20` test below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    if (keep < text.size()) {
        // The dots go inside the closing quote: Quote("abcdef", 4) gives "abcd..." (6 bytes).
        quoted.insert(quoted.size() - 1, "...");
        quoted += " (" + std::to_string(text.size()) + " bytes)";
    }
    return quoted;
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
    // Map order is id order, so sinks get the line in the order they were added.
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
    // The sink holds `this`, which is why the class cannot be copied and the destructor must
    // remove the sink.
    sinkId_ = Log::AddSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}
LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const Line& line : lines_)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

// Counts lines, not occurrences; empty text matches every line.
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
