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

    // A value for a log line: in double quotes with quotes, backslashes and control characters escaped,
    // cut after `maxChars` bytes (never inside a UTF-8 character) with an ellipsis and the full length,
    // so a 40 MB value or one with line breaks stays one short line: "abcd..." (40000000 bytes).
    static std::string Quote(std::string_view text, size_t maxChars = kQuoteChars);
    static constexpr size_t kQuoteChars = 64;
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
