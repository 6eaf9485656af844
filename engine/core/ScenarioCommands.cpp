#include "engine/core/ScenarioCommands.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace engine {
namespace {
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
}  // namespace

void ScenarioCommands::Register(std::string name, std::string usage, Factory factory) {
    Entry entry{name, std::move(usage), std::move(factory), {}};
    CommandTable()[std::move(name)] = std::move(entry);
}

void ScenarioCommands::RegisterInstant(std::string name, std::string usage, Instant run) {
    Register(
        std::move(name), std::move(usage),
        [run = std::move(run)](const ScenarioArgs& args, std::string&) -> std::unique_ptr<ScenarioCommand> {
            // Arguments are checked when the command is reached, like everything it does.
            return MakeStep([run, args](ScenarioFrame& frame) {
                return run(args, frame.error) ? CommandStatus::Done : CommandStatus::Failed;
            });
        });
}

void ScenarioCommands::Reserve(std::string name, std::string usage, std::string unavailableMessage) {
    if (CommandTable().count(name)) return;
    Entry entry{name, std::move(usage), {}, std::move(unavailableMessage)};
    CommandTable()[std::move(name)] = std::move(entry);
}

void ScenarioCommands::Unregister(std::string_view name) {
    if (auto it = CommandTable().find(name); it != CommandTable().end()) CommandTable().erase(it);
}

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
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(value);
    return true;
}

bool ScenarioCommands::ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

int ScenarioCommands::FramesFor(float seconds, float deltaTime) {
    if (!(seconds > 0.f) || !(deltaTime > 0.f)) return 0;
    const double frames = std::round(static_cast<double>(seconds) / deltaTime);
    return frames >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(frames);
}

bool ScenarioCommands::SplitLine(std::string_view line, std::string& name, ScenarioArgs& args,
                                 std::string& error) {
    line = Trim(line);
    size_t i = 0;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    name = std::string(line.substr(0, i));
    std::string_view rest = Trim(line.substr(i));

    args.args.clear();
    args.text = std::string(rest);
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
        args.text = std::string(rest.substr(1, rest.size() - 2));

    for (size_t p = 0; p < rest.size();) {
        if (IsSpace(rest[p])) {
            ++p;
            continue;
        }
        std::string word;
        if (rest[p] == '"') {
            const size_t close = rest.find('"', p + 1);
            if (close == std::string_view::npos) {
                error = "unclosed quote";
                return false;
            }
            word = std::string(rest.substr(p + 1, close - p - 1));
            p = close + 1;
        } else {
            while (p < rest.size() && !IsSpace(rest[p])) word += rest[p++];
        }
        args.args.push_back(std::move(word));
    }
    return true;
}

}  // namespace engine
