/*
 * Runs the game without a window at a fixed step and plays scenario scripts against it. The host's
 * constructor resets the engine's static state and builds a world, and its log sink records the
 * lines that expectations and error checks later read. ScriptRunner turns a script into commands
 * up front, then Advance alternates between ticking the current command and stepping the host by
 * one frame. When the commands run out, CheckLoggedErrors can still fail the script over errors it
 * did not account for.
 */
#include "app/host/HeadlessHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/host/GamepadControls.h"
#include "app/host/ModuleRegistry.h"
#include "app/host/ScenarioScript.h"
#include "engine/core/Probes.h"
#include "engine/core/Random.h"
#include "engine/core/ScenarioCommands.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder; "" when none could be made.
std::string MakeTemporaryFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp writes the unique name over the six X's in place, so `pattern` itself holds the
    // finished path afterwards.
    std::string pattern = (base / "morlatch-headless-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

std::string Join(const std::vector<std::string>& words, const char* separator = ", ") {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : separator) + word;
    return text;
}
}  // namespace

void NameApplication() {
    Application::SetProductName(MORLATCH_PRODUCT_NAME);
    Application::SetDataFolderName(MORLATCH_DATA_FOLDER);
}

HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(std::move(options)) {
    current = this;
    NameApplication();
    Log::SetMinimumLevel(LogLevel::Info);  // expect-log sees every line, whatever is printed
    // Installed ahead of the rest of the setup so that warnings from it land in log_ too. Each
    // line is stamped with the script line under way, and the print options limit only the echo,
    // not the record. The lambda holds `this`, so the destructor has to remove the sink.
    sinkId_ = Log::AddSink([this](LogLevel level, const std::string& text) {
        log_.push_back({level, text, scriptLine_});
        if (options_.print && level >= options_.printLevel) {
            std::fprintf(stdout, "[%c] %s\n", Log::LevelLetter(level), text.c_str());
            std::fflush(stdout);
        }
    });

    Application::SetPlatform(Platform::Headless);
    Application::SetFocused(true);
    Application::SetPaused(false);
    Application::SetSystemLanguage(LocalizationManager::LanguageFromLocales(options_.systemLocales));
    Application::SetTouchIsDefault(options_.touchIsDefault);
    // This state is static and outlives a host, so a quit request or opened URL left by an earlier
    // host in the same process would otherwise show up in this run.
    Application::ClearQuitRequest();
    Application::ClearOpenedUrls();
    Application::SetUrlHandler(nullptr);
    prefsFolder_ = options_.prefsFolder;
    if (prefsFolder_.empty()) {
        prefsFolder_ = MakeTemporaryFolder();
        // Set only for a folder made here, so the destructor neither deletes a folder the caller
        // named nor tries to remove an empty path.
        ownsPrefsFolder_ = !prefsFolder_.empty();
    }
    Application::SetPersistentDataPath(prefsFolder_);
    if (prefsFolder_.empty() || !Prefs::Open(prefsFolder_)) {
        Prefs::Close();
        Log::Warning("Cannot open the preference folder; preferences stay in memory");
    }
    // A content folder without translations (a test fixture) simply has none.
    std::error_code missing;
    if (options_.loadLocalization && fs::is_directory(ContentFolder::Path("localization"), missing)) {
        const LocalizationManager::LoadResult loaded =
            LocalizationManager::Load(ContentFolder::Path("localization"));
        if (!loaded.ok) Log::Warning("Translations: " + loaded.error);
    }
    SpriteLibrary::LoadContentTable();  // the UI's sprite names; problems are logged
    Random::InitState(options_.seed);
    Input::Reset();
    Screen::SetSize(options_.screenWidth, options_.screenHeight);
    Screen::SetDpi(160.f);

    RegisterHostCommands();
    if (options_.registerModules) RegisterAllModules();

    world_ = std::make_unique<World>();  // resets Time
    world_->Subsystem<GamepadControls>();
    sceneListener_ = SceneManager::AddSceneLoadedListener([](Scene& scene) {
        Log::Info("Scene loaded: " + scene.name() + " (build index " + std::to_string(scene.buildIndex()) +
                  ")");
    });
}

// The order matters: the world goes while the log sink and the preference store are still there
// for whatever its teardown logs or saves, and the store is closed before its folder is deleted.
HeadlessHost::~HeadlessHost() {
    SceneManager::RemoveSceneLoadedListener(sceneListener_);
    world_.reset();
    Log::RemoveSink(sinkId_);
    Prefs::Close();
    Application::SetPersistentDataPath("");
    if (ownsPrefsFolder_) {
        std::error_code ec;
        // The error_code overload reports a failed removal in `ec` instead of throwing out of the
        // destructor.
        fs::remove_all(prefsFolder_, ec);
    }
    if (current == this) current = nullptr;
}

bool HeadlessHost::LoadScene(int buildIndex) { return SceneManager::LoadSceneNow(buildIndex); }
bool HeadlessHost::LoadScene(const std::string& name) { return SceneManager::LoadSceneNow(name); }

void HeadlessHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world_->Step(options_.deltaTime);
        ++frames_;
    }
}

void HeadlessHost::StepSeconds(float seconds) {
    Step(ScenarioCommands::FramesFor(seconds, options_.deltaTime));
}

// Looks at each line by itself, so text split over two log lines is not found. `from` is an index
// into log(), and one at or past its end gives false.
bool HeadlessHost::LogContains(std::string_view text, size_t from) const {
    for (size_t i = from; i < log_.size(); ++i)
        if (log_[i].text.find(text) != std::string::npos) return true;
    return false;
}

// Tells an unknown name from a known probe that has nothing to report now. `error` is left
// untouched on success, so callers pass in an empty string.
std::optional<ProbeValue> ReadProbe(std::string_view name, std::string& error) {
    if (!Probes::Exists(name)) {
        std::vector<std::string> known = Probes::Names();
        for (const std::string& prefix : Probes::Prefixes()) known.push_back(prefix + "*");
        error = "unknown probe '" + std::string(name) + "' (probes: " + Join(known) + ")";
        return std::nullopt;
    }
    std::optional<ProbeValue> value = Probes::Read(name);
    if (!value) error = "probe '" + std::string(name) + "' has no value now";
    return value;
}

std::string HeadlessHost::Probe(std::string_view name, std::string* error) const {
    std::string problem;
    const std::optional<ProbeValue> value = ReadProbe(name, problem);
    if (error) *error = problem;
    return value ? value->ToString() : std::string();
}

bool HeadlessHost::Expect(std::string_view name, std::string_view value, std::string* error) const {
    std::string problem;
    const std::optional<ProbeValue> actual = ReadProbe(name, problem);
    if (actual) {
        std::string why;
        // A match returns without writing `error`, unlike Probe, which sets it to an empty string
        // on success.
        if (actual->Equals(value, &why)) return true;
        problem = std::string(name) + " is " + actual->ToString() + ", expected " + std::string(value);
        if (!why.empty()) problem += " (" + why + ")";
    }
    if (error) *error = problem;
    return false;
}

// Covers the lines from errorMark_ to the end of the log and reports the first error not accounted
// for. Since this runs after the script's commands, an allow-error also covers an error logged
// before it, and allowed texts stay in force for later scripts on the same host.
ScriptResult HeadlessHost::CheckLoggedErrors(std::string_view scriptName) {
    ScriptResult result;
    result.frames = 0;
    for (size_t i = errorMark_; i < log_.size(); ++i) {
        const LogLine& line = log_[i];
        if (line.level != LogLevel::Error || line.expected) continue;
        const bool allowed = std::any_of(allowedErrors_.begin(), allowedErrors_.end(), [&](const std::string& text) {
            return line.text.find(text) != std::string::npos;
        });
        if (allowed) continue;
        result.status = ScriptResult::Status::Failed;
        result.line = line.scriptLine;
        result.message = std::string(scriptName) + ":" + std::to_string(line.scriptLine) + ": unexpected error \"" +
                         line.text + "\"" + (line.scriptLine ? "" : " before the script's first command") +
                         " (a script that means it says expect-log or allow-error)";
        break;
    }
    // The mark moves to the end even when the loop stopped early, so errors after the reported one
    // are not raised by the next check. It moves again below because the sink records the failure
    // message as an error line as well.
    errorMark_ = log_.size();
    if (!result.passed()) {
        Log::Error(result.message);
        errorMark_ = log_.size();
    }
    return result;
}

ScriptResult HeadlessHost::Run(std::string_view script, std::string_view name, int maxFrames) {
    ScriptRunner runner(*this, script, name, maxFrames);
    while (runner.Advance()) {
    }
    return runner.result();
}

ScriptRunner::ScriptRunner(HeadlessHost& host, std::string_view script, std::string_view name, int maxFrames)
    : host_(host), name_(name), maxFrames_(maxFrames) {
    std::vector<ScenarioLine> lines;
    std::string error;
    int errorLine = 0;
    if (!ScenarioScript::Parse(script, lines, error, errorLine)) {
        Fail(ScriptResult::Status::Invalid, errorLine, error);
        return;
    }
    // Every line is checked before the first frame runs, so a typo at the end fails at once.
    for (ScenarioLine& line : lines) {
        const ScenarioCommands::Entry* entry = ScenarioCommands::Find(line.name);
        if (!entry) {
            Fail(ScriptResult::Status::Invalid, line.line,
                 "unknown command '" + line.name + "' (commands: " + Join(ScenarioCommands::Names()) + ")");
            return;
        }
        // A name can be registered without a factory; its entry then carries the reason, which is
        // reported instead of calling an unknown command.
        if (!entry->factory) {
            Fail(ScriptResult::Status::Invalid, line.line,
                 "'" + line.name + "' is not available in this build: " + entry->unavailable);
            return;
        }
        std::string why;
        // The factory runs for every line before any frame has passed, so a command must leave its
        // effects to Tick, as pad-button does by pressing at frame 0.
        std::unique_ptr<ScenarioCommand> command = entry->factory(line.args, why);
        if (!command) {
            Fail(ScriptResult::Status::Invalid, line.line,
                 line.source + ": " + (why.empty() ? "usage: " + entry->usage : why));
            return;
        }
        commands_.push_back(Pending{line.line, line.source, std::move(command)});
    }
    frame_.deltaTime = host_.deltaTime();
}

// Ends the run for good: with finished_ set, Advance returns false at once. The script line is
// cleared first so the message is not stamped with it, and skipping the logged errors keeps this
// message from failing the next script on the host.
void ScriptRunner::Fail(ScriptResult::Status status, int line, const std::string& message) {
    result_.status = status;
    result_.line = line;
    result_.message = name_ + ":" + std::to_string(line) + ": " + message;
    finished_ = true;
    host_.SetScriptLine(0);
    Log::Error(result_.message);
    host_.SkipLoggedErrors();
}

// Ticks commands until one is still running, then steps a single frame. A command is ticked before
// its frame, so what that frame logs carries its line. Commands that are done at their first tick
// all pass within one call.
bool ScriptRunner::Advance() {
    while (!finished_ && next_ < commands_.size()) {
        Pending& current = commands_[next_];
        host_.SetScriptLine(current.line);
        const CommandStatus status = current.command->Tick(frame_);
        if (status == CommandStatus::Done) {
            ++next_;
            // Commands take frame 0 as their start, so the counter begins afresh for each one,
            // while result_.frames goes on counting the whole script.
            frame_ = ScenarioFrame{};
            frame_.deltaTime = host_.deltaTime();
            continue;
        }
        if (status == CommandStatus::Failed) {
            Fail(ScriptResult::Status::Failed, current.line,
                 current.source + ": " + (frame_.error.empty() ? "failed" : frame_.error));
            break;
        }
        // Checked after the tick, so a command may still finish once the limit is used up. With
        // maxFrames_ 2, a command done at its third tick passes after two frames; one still
        // running then fails. A limit of 0 allows only commands that need no frame.
        if (maxFrames_ >= 0 && result_.frames >= maxFrames_) {
            Fail(ScriptResult::Status::Failed, current.line,
                 current.source + ": the run length (" + std::to_string(maxFrames_) +
                     " frames) ended before the script did");
            break;
        }
        host_.Step(1);
        ++frame_.frame;
        ++result_.frames;
        return true;
    }
    if (!finished_) {
        host_.SetScriptLine(0);
        const ScriptResult errors = host_.CheckLoggedErrors(name_);
        // Copied field by field because the check's own frame count is 0 and would overwrite the
        // script's.
        if (!errors.passed()) {
            result_.status = errors.status;
            result_.line = errors.line;
            result_.message = errors.message;
        }
    }
    finished_ = true;
    return false;
}

// A failed command is not stepped past, so this still gives its line afterwards; it becomes 0 once
// the last command is done.
int ScriptRunner::currentLine() const { return next_ < commands_.size() ? commands_[next_].line : 0; }

}  // namespace engine
