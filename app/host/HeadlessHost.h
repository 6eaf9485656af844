#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Probes.h"
#include "engine/core/ScenarioCommands.h"

namespace engine {

class World;

// How a headless run is set up; the morlatch-headless options map one to one onto these.
struct HeadlessOptions {
    uint64_t seed = 1;
    float deltaTime = 1.f / 60.f;  // the fixed step of every frame
    std::string prefsFolder;       // "" = a fresh temporary folder, removed when the host goes
    LogLevel printLevel = LogLevel::Info;
    bool print = false;      // echo log lines to standard output as "[I] text"
    int screenWidth = 1280;  // the drawing surface the UI lays out on, in pixels
    int screenHeight = 720;
    bool loadLocalization = true;
    bool registerModules = true;  // call engine::RegisterAllModules()
    // The system's preferred locales, most preferred first ("es_ES.UTF-8"; the browser's
    // navigator.languages): the first that names one of the game's languages is
    // Application::systemLanguage(). None: English.
    std::vector<std::string> systemLocales;
    bool touchIsDefault = true;  // Application::touchIsDefault(): the desktop says false
};

// Hands the build's product name and data folder name (MORLATCH_PRODUCT_NAME, MORLATCH_DATA_FOLDER)
// to engine::Application. Every front end calls it first; the host's constructor calls it too.
void NameApplication();

// Where a script ended.
struct ScriptResult {
    enum class Status { Passed, Failed, Invalid };  // exit codes 0, 1, 2
    Status status = Status::Passed;
    int line = 0;         // the line that failed, 0 when none
    std::string message;  // "script.txt:4: expect-log \"x\": ..." when it did not pass
    int frames = 0;       // frames the script let pass

    bool passed() const { return status == Status::Passed; }
    int exitCode() const { return status == Status::Passed ? 0 : status == Status::Failed ? 1 : 2; }
};

// The game run at a fixed step: what morlatch-headless does, and what the desktop and browser front
// ends run on (they add a window, a renderer and real input), as a library, so game tests can drive
// the very same loop in their own process:
//
//     HeadlessHost host({.seed = 7});
//     ASSERT_TRUE(host.LoadScene(3));
//     host.Run("joystick 0 1 2");             // any scenario script text, one command per line
//     host.StepSeconds(0.5f);
//     EXPECT_TRUE(host.Expect("heldItem", "ROPE"));
//     EXPECT_TRUE(host.LogContains("Rope picked"));
//
// Creating a host names the application, sets the platform to Headless (focused, not paused, with the
// options' system language and default input), opens the preference store in its folder (and makes
// that folder the application's data folder, so nothing touches the user's real files), loads the
// translations, seeds Random, resets time, input and screen, registers every module and creates the
// world. One host exists at a time (it owns World::current).
class HeadlessHost {
public:
    struct LogLine {
        LogLevel level;
        std::string text;
        int scriptLine = 0;     // the script line under way when it was logged (0: none)
        bool expected = false;  // an expect-log matched it
    };

    static inline HeadlessHost* current = nullptr;

    explicit HeadlessHost(HeadlessOptions options = {});
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Loads at once, as the first scene of a run; false (with the errors in the log) when it failed.
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);

    void Step(int frames = 1);
    void StepSeconds(float seconds);  // the frames that cover `seconds` at the fixed step

    // Runs a whole script (the text of a scenario file); `name` prefixes its messages ("menu.txt:3: ...").
    // `maxFrames` >= 0 fails a script that has not ended after that many frames.
    ScriptResult Run(std::string_view script, std::string_view name = "script", int maxFrames = -1);

    // The value of a named probe as text, or "" with `error` set when it is unknown or has no value.
    std::string Probe(std::string_view name, std::string* error = nullptr) const;
    // `expect NAME VALUE` of a script; false with `error` set.
    bool Expect(std::string_view name, std::string_view value, std::string* error = nullptr) const;

    // Every log line since the host was created, whatever the print level.
    const std::vector<LogLine>& log() const { return log_; }
    bool LogContains(std::string_view text, size_t from = 0) const;
    // Where `expect-log` starts looking: just after the line the last expect-log matched, and that
    // script line (0 before the first one).
    size_t expectationMark() const { return expectationMark_; }
    int expectationLine() const { return expectationLine_; }
    void SetExpectationMark(size_t mark, int line) {
        expectationMark_ = mark;
        expectationLine_ = line;
    }

    // Error lines ([E]) fail a script unless it accounts for them: an expect-log that matched the
    // line, or an allow-error whose text the line contains. CheckLoggedErrors looks at the error
    // lines logged since the previous check (from the host's start the first time, so a scene load's
    // errors count) and fails with the first one not accounted for.
    void MarkExpected(size_t logIndex) { log_.at(logIndex).expected = true; }
    void AllowError(std::string text) { allowedErrors_.push_back(std::move(text)); }
    ScriptResult CheckLoggedErrors(std::string_view scriptName);
    void SkipLoggedErrors() { errorMark_ = log_.size(); }  // a script's own failure message
    void SetScriptLine(int line) { scriptLine_ = line; }

    World& world() { return *world_; }
    float deltaTime() const { return options_.deltaTime; }
    int frames() const { return frames_; }
    const std::string& prefsFolder() const { return prefsFolder_; }

private:
    HeadlessOptions options_;
    std::string prefsFolder_;
    bool ownsPrefsFolder_ = false;
    std::vector<LogLine> log_;
    size_t expectationMark_ = 0;
    int expectationLine_ = 0;
    size_t errorMark_ = 0;
    std::vector<std::string> allowedErrors_;
    int scriptLine_ = 0;
    int sinkId_ = 0;
    int sceneListener_ = 0;
    int frames_ = 0;
    std::unique_ptr<World> world_;
};

// A script played a frame at a time, for tests that look at the game while a command is under way
// (the joystick held, a drag half done):
//
//     ScriptRunner run(host, "joystick 0 1 2\nexpect-log Footstep");
//     while (run.Advance()) EXPECT_FALSE(host.LogContains("Catched"));
//     EXPECT_TRUE(run.result().passed()) << run.result().message;
//
// Advance runs the script's commands until one frame has been stepped (true) or the script is over
// (false); commands that use no frame (expectations, print) run on the way. HeadlessHost::Run is
// "Advance until false".
class ScriptRunner {
public:
    ScriptRunner(HeadlessHost& host, std::string_view script, std::string_view name = "script",
                 int maxFrames = -1);
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    bool Advance();
    bool finished() const { return finished_; }
    const ScriptResult& result() const { return result_; }
    int currentLine() const;  // the line of the command under way, 0 when none

private:
    struct Pending {
        int line;
        std::string source;
        std::unique_ptr<ScenarioCommand> command;
    };
    void Fail(ScriptResult::Status status, int line, const std::string& message);

    HeadlessHost& host_;
    std::string name_;
    int maxFrames_;
    std::vector<Pending> commands_;
    size_t next_ = 0;
    ScenarioFrame frame_;
    ScriptResult result_;
    bool finished_ = false;
};

// A probe's value, or nullopt with `error` ("unknown probe 'x' (probes: ...)", "probe 'x' has no value now").
std::optional<ProbeValue> ReadProbe(std::string_view name, std::string& error);

// Registers the host's scenario commands (wait, frames, expect-log, allow-error, expect-scene, expect,
// print, app-focus, app-pause), reserves
// the input commands until their module registers them, and the engine's probes (scene, sceneName, frame,
// time, active.<object name>). The host calls it before engine::RegisterAllModules.
void RegisterHostCommands();

}  // namespace engine
