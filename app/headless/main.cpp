// morlatch-headless: runs the game without a window at a fixed step, optionally playing a scenario
// script, and prints the engine log. Exit codes: 0 success, 1 a script expectation or command failed,
// 2 a usage or load error.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/HeadlessCommandLine.h"
#include "app/host/HeadlessHost.h"
#include "app/host/ScenarioScript.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TextFile.h"
#include "engine/platform/Application.h"

namespace {
using namespace engine;

int UsageError(const std::string& message) {
    std::fprintf(stdout, "[E] %s\n", message.c_str());
    std::fprintf(stderr, "%s", HeadlessCommandLine::Usage());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    HeadlessCommandLine line;
    if (std::string problem = line.Parse(arguments); !problem.empty())
        return problem == "help" ? (std::fprintf(stdout, "%s", HeadlessCommandLine::Usage()), 0) : UsageError(problem);

    std::string script;
    if (!line.scriptPath.empty()) {
        if (std::string error; !ReadTextFile(line.scriptPath, script, ScenarioScript::kMaxFileBytes, error))
            return UsageError("script " + line.scriptPath + ": " + error);
        // The script's own options first, then the command line again so that it wins.
        std::vector<std::string> words;
        std::string problem;
        if (!ScenarioScript::HeaderArguments(script, words, problem))
            return UsageError(line.scriptPath + ":" + problem);
        // Folders a script names are relative to the script's own folder.
        const std::filesystem::path scriptFolder = std::filesystem::path(line.scriptPath).parent_path();
        for (size_t i = 0; i + 1 < words.size(); ++i)
            if (words[i] == "--content" && std::filesystem::path(words[i + 1]).is_relative())
                words[i + 1] = (scriptFolder / words[i + 1]).lexically_normal().string();
        words.insert(words.end(), arguments.begin(), arguments.end());
        HeadlessCommandLine fromScript;
        if (problem = fromScript.Parse(words); !problem.empty())
            return UsageError(line.scriptPath + ":1: " + problem);
        line = fromScript;
    }
    if (!line.contentFolder.empty()) setenv("MORLATCH_CONTENT_DIR", line.contentFolder.c_str(), 1);

    line.host.print = true;
    HeadlessHost host(line.host);
    const bool loaded =
        line.sceneName.empty() ? host.LoadScene(line.startScene) : host.LoadScene(line.sceneName);
    if (!loaded) return 2;

    const int runFrames = line.RunFrames();
    int exitCode = 0;
    if (!line.scriptPath.empty()) {
        const std::string name = std::filesystem::path(line.scriptPath).filename().string();
        const ScriptResult result = host.Run(script, name, runFrames);
        exitCode = result.exitCode();
        if (result.passed() && runFrames > host.frames()) {
            host.Step(runFrames - host.frames());
            // Errors of the frames after the script fail it as those during it do.
            const ScriptResult after = host.CheckLoggedErrors(name);
            exitCode = after.exitCode();
        }
    } else {
        const int frames = runFrames < 0 ? 1 : runFrames;
        for (int i = 0; i < frames && !Application::quitRequested(); ++i) host.Step(1);
    }
    if (exitCode == 0 && SceneManager::failedLoads() > 0) exitCode = 2;
    if (exitCode == 0) Log::Info("Headless run ended after " + std::to_string(host.frames()) + " frames");
    return exitCode;
}
