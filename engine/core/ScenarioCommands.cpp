/*
 * Keeps the table of scenario commands and supplies the tools for reading their script lines.
 * SplitLine cuts a line into a command name and arguments, and Find looks up the entry whose
 * factory makes the ScenarioCommand. Commands built from a plain function go through MakeStep,
 * which wraps it so that each Tick calls it and returns its status. The parse helpers turn
 * argument texts into numbers and write their output only on success.
 */
#include "engine/core/ScenarioCommands.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace engine {
namespace {
// The transparent comparator allows lookups by string_view without building a string.
std::map<std::string, ScenarioCommands::Entry, std::less<>>& CommandTable() {
    static std::map<std::string, ScenarioCommands::Entry, std::less<>> table;
    return table;
}

class StepCommand final : public ScenarioCommand {
public:
    explicit StepCommand(ScenarioCommands::Step step) : step_(std::move(step)) {}
    CommandStatus Tick(ScenarioFrame& frame) override { return step_(frame); }

private:
    ScenarioCommands::Step step_;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign, digits, and an optional point with more digits: "3", "-0.5", "2.", ".25".
bool IsPlainDecimal(const std::string& text) {
    // Text without a digit, such as "", "-" or ".", fails, and so do "1e5", "0x10" and " 3", which
    // strtod alone would accept.
    size_t i = text.empty() ? 0 : (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) digits = true;
        else if (text[i] == '.' && !point) point = true;
        else return false;
    }
    return digits;
}
}  // namespace

void ScenarioCommands::Register(std::string name, std::string usage, Factory factory) {
    // The entry takes a copy of the name because the next line moves the original into the key. An
    // existing entry, reserved or not, is replaced.
    Entry entry{name, std::move(usage), std::move(factory), {}};
    CommandTable()[std::move(name)] = std::move(entry);
}

void ScenarioCommands::RegisterInstant(std::string name, std::string usage, Instant run) {
    Register(
        std::move(name), std::move(usage),
        [run = std::move(run)](const ScenarioArgs& args, std::string&) -> std::unique_ptr<ScenarioCommand> {
            // Arguments are checked when the command is reached, like everything it does.
            return MakeStep([run, args](ScenarioFrame& frame) {
                // Ends in its first tick either way; `run` writes its message straight into the
                // frame's error.
                return run(args, frame.error) ? CommandStatus::Done : CommandStatus::Failed;
            });
        });
}

void ScenarioCommands::Reserve(std::string name, std::string usage, std::string unavailableMessage) {
    // A name already in the table wins, so a command can be registered before or after its name is
    // reserved.
    if (CommandTable().count(name)) return;
    Entry entry{name, std::move(usage), {}, std::move(unavailableMessage)};
    CommandTable()[std::move(name)] = std::move(entry);
}

void ScenarioCommands::Unregister(std::string_view name) {
    if (auto it = CommandTable().find(name); it != CommandTable().end()) CommandTable().erase(it);
}

// The pointer stays valid until the entry is unregistered or the table cleared, since map nodes do
// not move. Registering the name again overwrites the entry in place.
const ScenarioCommands::Entry* ScenarioCommands::Find(std::string_view name) {
    auto it = CommandTable().find(name);
    return it == CommandTable().end() ? nullptr : &it->second;
}

std::vector<std::string> ScenarioCommands::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : CommandTable()) names.push_back(name);
    return names;
}

void ScenarioCommands::Clear() { CommandTable().clear(); }

std::unique_ptr<ScenarioCommand> ScenarioCommands::MakeStep(Step step) {
    return std::make_unique<StepCommand>(std::move(step));
}

bool ScenarioCommands::ParseFloat(const std::string& text, float& out) {
    // Checking the form first means strtod uses the whole text, so no end pointer is needed.
    if (!IsPlainDecimal(text)) return false;
    const double value = std::strtod(text.c_str(), nullptr);
    // A long run of digits can overflow to infinity, and casting a double beyond float's range is
    // undefined.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(value);
    return true;
}

bool ScenarioCommands::ParseInt(const std::string& text, int& out) {
    // "2." and "3.0" are plain decimals but are refused here because of the point.
    if (!IsPlainDecimal(text) || text.find('.') != std::string::npos) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

bool ScenarioCommands::ParseFloat(const std::string& text, float min, float max, float& out) {
    // Parsing into a local keeps `out` unchanged when the number is outside the limits, which are
    // inclusive.
    float value = 0.f;
    if (!ParseFloat(text, value) || value < min || value > max) return false;
    out = value;
    return true;
}

bool ScenarioCommands::ParseInt(const std::string& text, int min, int max, int& out) {
    int value = 0;
    if (!ParseInt(text, value) || value < min || value > max) return false;
    out = value;
    return true;
}

int ScenarioCommands::FramesFor(float seconds, float deltaTime) {
    // Written as negated comparisons so that NaN gives 0 as well.
    if (!(seconds > 0.f) || !(deltaTime > 0.f)) return 0;
    // Floats are inexact: 0.7 seconds at 0.1 per frame divides to about 6.9999998, which
    // truncation would turn into 6 instead of 7.
    const double frames = std::round(static_cast<double>(seconds) / deltaTime);
    return frames >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(frames);
}

bool ScenarioCommands::SplitWords(std::string_view text, std::vector<std::string>& words, std::string& error) {
    words.clear();
    for (size_t p = 0; p < text.size();) {
        if (IsSpace(text[p])) {
            ++p;
            continue;
        }
        std::string word;
        // A quote opens a quoted word only where a word starts; inside a bare word, as in a"b, it
        // is an ordinary character. There are no escapes, and "" gives an empty word.
        if (text[p] == '"') {
            const size_t close = text.find('"', p + 1);
            if (close == std::string_view::npos) {
                error = "unclosed quote";
                return false;
            }
            word = std::string(text.substr(p + 1, close - p - 1));
            p = close + 1;
        } else {
            while (p < text.size() && !IsSpace(text[p])) word += text[p++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool ScenarioCommands::SplitLine(std::string_view line, std::string& name, ScenarioArgs& args,
                                 std::string& error) {
    // A blank line succeeds with an empty name and no arguments.
    line = Trim(line);
    size_t i = 0;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    name = std::string(line.substr(0, i));
    const std::string_view rest = Trim(line.substr(i));

    // Keeps the spacing between arguments, which the word list loses.
    args.text = std::string(rest);
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
        args.text = std::string(rest.substr(1, rest.size() - 2));
    // Fails just for an unclosed quote, when name and text are already set.
    return SplitWords(rest, args.args, error);
}

}  // namespace engine
