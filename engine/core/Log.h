#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// The engine log: plain text lines at three levels, delivered to every registered sink.
// With no sink registered, lines go to standard error.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Lines below this level are dropped before reaching the sinks.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();

    static char LevelLetter(LogLevel level);  // 'I', 'W', 'E'
};

// Collects every line while alive; tests assert on the exact lines.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;                  // some line contains text
    bool Contains(LogLevel level, std::string_view text) const;  // some line of that level contains text
    int Count(std::string_view text) const;                      // lines containing text
    int CountLevel(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int sinkId_;
};

}  // namespace engine
