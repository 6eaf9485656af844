/*
 * Splits script text into commands without running any of them. Parse walks the lines and hands
 * each one that is neither blank nor a comment to ScenarioCommands, while HeaderArguments looks
 * only at the first line, which Parse skips as a comment.
 */
#include "app/host/ScenarioScript.h"

namespace engine {
namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view FirstLine(std::string_view text) {
    const size_t end = text.find('\n');
    return end == std::string_view::npos ? text : text.substr(0, end);
}
}  // namespace

bool ScenarioScript::Parse(std::string_view text, std::vector<ScenarioLine>& lines, std::string& error,
                           int& errorLine) {
    lines.clear();
    int number = 0;
    // The `<=` lets an empty last line be visited and counted. For "a\n" pos goes 0, 2, 3 and the
    // loop ends.
    for (size_t pos = 0; pos <= text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == '#') continue;
        ScenarioLine parsed;
        parsed.line = number;
        parsed.source = std::string(line);
        if (!ScenarioCommands::SplitLine(line, parsed.name, parsed.args, error)) {
            // Commands read before the bad line stay in `lines`, so callers must go by the return
            // value.
            error = parsed.source + ": " + error;
            errorLine = number;
            return false;
        }
        parsed.args.line = number;
        lines.push_back(std::move(parsed));
    }
    return true;
}

bool ScenarioScript::HeaderArguments(std::string_view text, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::string_view first = Trim(FirstLine(text));
    if (first.empty() || first.front() != '#') return true;
    first = Trim(first.substr(1));
    constexpr std::string_view kTag = "args:";
    // Both sides of '#' were trimmed, so "#args:" works too. An ordinary comment is no error.
    if (first.substr(0, kTag.size()) != kTag) return true;
    std::string problem;
    if (ScenarioCommands::SplitWords(first.substr(kTag.size()), words, problem)) return true;
    error = "1: " + problem;
    return false;
}

}  // namespace engine
