// morlatch-headless: runs the game without a window at a fixed step, optionally playing a scenario
// script, and prints the engine log. Exit codes: 0 success, 1 a script expectation or command failed,
// 2 a usage or load error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/HeadlessHost.h"
#include "app/headless/ScenarioScript.h"
#include "engine/core/Log.h"
#include "engine/core/ScenarioCommands.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TextFile.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

namespace {
using namespace engine;

constexpr const char* kUsage =
    "usage: morlatch-headless [options]\n"
    "  --seed N             random seed (default 1)\n"
    "  --dt SECONDS         fixed frame step (default 1/60)\n"
    "  --seconds S          run length in seconds\n"
    "  --frames N           run length in frames\n"
    "  --start-scene INDEX  first scene by build index (default 0)\n"
    "  --scene NAME         first scene by name: any scene file of content/scenes\n"
    "  --prefs DIR          preference folder (default: a temporary folder)\n"
    "  --script FILE        scenario script to play\n"
    "  --log-level LEVEL    info, warning or error: the lowest level printed (default info)\n"
    "  --content DIR        the content folder (default: the source tree's content/)\n"
    "  --screen WxH         screen size in pixels (default 1280x720)\n"
    "Without a script the run lasts --frames/--seconds (one frame when neither is given); with one,\n"
    "it lasts until the script ends, and --frames/--seconds is the most it may take.\n"
    "A script's first line may hold more options: '# args: --start-scene 2'; the command line wins\n"
    "(a --content folder written there is relative to the script's folder).\n";

struct CommandLine {
    HeadlessOptions host;
    int runFrames = -1;
    float runSeconds = -1.f;
    int startScene = 0;
    std::string sceneName;
    std::string scriptPath;
    std::string contentFolder;
};

int UsageError(const std::string& message) {
    std::fprintf(stdout, "[E] %s\n", message.c_str());
    std::fprintf(stderr, "%s", kUsage);
    return 2;
}

bool ParseSeed(const std::string& text, uint64_t& out) {
    if (text.empty() || text.front() == '-') return false;
    char* end = nullptr;
    out = std::strtoull(text.c_str(), &end, 10);
    return end == text.c_str() + text.size();
}

// Applies `words` over `line`; "" on success, else the problem.
std::string Parse(const std::vector<std::string>& words, CommandLine& line) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& option = words[i];
        if (option == "--help" || option == "-h") return "help";
        static const char* const kOptions[] = {"--seed",        "--dt",      "--seconds", "--frames",
                                               "--start-scene", "--scene",   "--prefs",   "--script",
                                               "--log-level",   "--content", "--screen"};
        if (std::find(std::begin(kOptions), std::end(kOptions), option) == std::end(kOptions))
            return "unknown option " + option;
        if (i + 1 >= words.size()) return "option " + option + " needs a value";
        const std::string& value = words[++i];
        const std::string bad = "bad value '" + value + "' for " + option;
        if (option == "--seed") {
            if (!ParseSeed(value, line.host.seed)) return bad;
        } else if (option == "--dt") {
            float dt = 0.f;
            if (!ScenarioCommands::ParseFloat(value, dt) || dt <= 0.f || dt > Time::maximumDeltaTime)
                return bad;
            line.host.deltaTime = dt;
        } else if (option == "--seconds") {
            if (!ScenarioCommands::ParseFloat(value, line.runSeconds) || line.runSeconds < 0.f) return bad;
            line.runFrames = -1;
        } else if (option == "--frames") {
            if (!ScenarioCommands::ParseInt(value, line.runFrames) || line.runFrames < 0) return bad;
            line.runSeconds = -1.f;
        } else if (option == "--start-scene") {
            if (!ScenarioCommands::ParseInt(value, line.startScene) || line.startScene < 0) return bad;
            line.sceneName.clear();
        } else if (option == "--scene") {
            if (value.empty()) return bad;
            line.sceneName = value;
        } else if (option == "--prefs") {
            line.host.prefsFolder = value;
        } else if (option == "--script") {
            line.scriptPath = value;
        } else if (option == "--log-level") {
            if (value == "info")
                line.host.printLevel = LogLevel::Info;
            else if (value == "warning")
                line.host.printLevel = LogLevel::Warning;
            else if (value == "error")
                line.host.printLevel = LogLevel::Error;
            else
                return bad;
        } else if (option == "--content") {
            line.contentFolder = value;
        } else if (option == "--screen") {
            const size_t x = value.find('x');
            int width = 0, height = 0;
            if (x == std::string::npos || !ScenarioCommands::ParseInt(value.substr(0, x), width) ||
                !ScenarioCommands::ParseInt(value.substr(x + 1), height) || width <= 0 || height <= 0)
                return bad;
            line.host.screenWidth = width;
            line.host.screenHeight = height;
        } else {
            return "unknown option " + option;
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CommandLine line;
    if (std::string problem = Parse(arguments, line); !problem.empty())
        return problem == "help" ? (std::fprintf(stdout, "%s", kUsage), 0) : UsageError(problem);

    std::string script;
    if (!line.scriptPath.empty()) {
        if (!ReadTextFile(line.scriptPath, script))
            return UsageError("cannot read the script " + line.scriptPath);
        // The script's own options first, then the command line again so that it wins.
        CommandLine fromScript;
        std::vector<std::string> words = ScenarioScript::HeaderArguments(script);
        // Folders a script names are relative to the script's own folder.
        const std::filesystem::path scriptFolder = std::filesystem::path(line.scriptPath).parent_path();
        for (size_t i = 0; i + 1 < words.size(); ++i)
            if (words[i] == "--content" && std::filesystem::path(words[i + 1]).is_relative())
                words[i + 1] = (scriptFolder / words[i + 1]).lexically_normal().string();
        words.insert(words.end(), arguments.begin(), arguments.end());
        if (std::string problem = Parse(words, fromScript); !problem.empty())
            return UsageError(line.scriptPath + ": " + problem);
        line = fromScript;
    }
    if (!line.contentFolder.empty()) setenv("MORLATCH_CONTENT_DIR", line.contentFolder.c_str(), 1);

    line.host.print = true;
    HeadlessHost host(line.host);
    const bool loaded =
        line.sceneName.empty() ? host.LoadScene(line.startScene) : host.LoadScene(line.sceneName);
    if (!loaded) return 2;

    int runFrames = line.runFrames;
    if (line.runSeconds >= 0.f) runFrames = ScenarioCommands::FramesFor(line.runSeconds, line.host.deltaTime);

    int exitCode = 0;
    if (!script.empty() || !line.scriptPath.empty()) {
        const std::string name = std::filesystem::path(line.scriptPath).filename().string();
        const ScriptResult result = host.Run(script, name, runFrames);
        exitCode = result.exitCode();
        if (result.passed() && runFrames > host.frames()) host.Step(runFrames - host.frames());
    } else {
        const int frames = runFrames < 0 ? 1 : runFrames;
        for (int i = 0; i < frames && !Application::quitRequested(); ++i) host.Step(1);
    }
    if (exitCode == 0 && SceneManager::failedLoads() > 0) exitCode = 2;
    if (exitCode == 0) Log::Info("Headless run ended after " + std::to_string(host.frames()) + " frames");
    return exitCode;
}
