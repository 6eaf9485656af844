// The scenario commands that belong to the host itself (time, expectations, printing) and the probes
// every run has, whatever game code is linked.
#include <string>

#include "app/host/GamepadControls.h"
#include "app/host/HeadlessHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Probes.h"
#include "engine/core/ScenarioCommands.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

// Lets a factory refuse bad arguments in a single return: the usage goes to `error` and the null
// command tells the caller that nothing was made.
std::unique_ptr<ScenarioCommand> Usage(const char* usage, std::string& error) {
    error = std::string("usage: ") + usage;
    return nullptr;
}

// Runs `check` on the command's first tick; an expectation uses no frame. Only expect-log moves the
// log mark, to just after the line it matched, so consecutive expect-logs check lines in their order
// and a state check between them does not hide lines already logged.
std::unique_ptr<ScenarioCommand> Expectation(int line,
                                             std::function<bool(HeadlessHost&, std::string&)> check) {
    // The host is looked up when the step runs, not when the script line is read, so a factory
    // built on this needs no host at parse time. `check` writes its reason straight into
    // frame.error, which is why it must fill that string before it returns false.
    return ScenarioCommands::MakeStep([line, check](ScenarioFrame& frame) {
        HeadlessHost* host = HeadlessHost::current;
        if (!host) {
            frame.error = "expectations need the headless host";
            return CommandStatus::Failed;
        }
        (void)line;
        const bool ok = check(*host, frame.error);
        return ok ? CommandStatus::Done : CommandStatus::Failed;
    });
}

std::unique_ptr<ScenarioCommand> MakeWait(const ScenarioArgs& args, std::string& error) {
    float seconds = 0.f;
    // The size test comes first, so args[0] is read only when it exists.
    if (args.size() != 1 || !ScenarioCommands::ParseFloat(args[0], 0.f, ScenarioCommands::kMaxSeconds, seconds))
        return Usage("wait SECONDS (a decimal number from 0 to 3600)", error);
    return ScenarioCommands::MakeStep([seconds](ScenarioFrame& frame) {
        // The frame count is worked out again on each tick from that tick's deltaTime, so the wait
        // follows the step length in force and not the one at parse time.
        return frame.frame < ScenarioCommands::FramesFor(seconds, frame.deltaTime) ? CommandStatus::Running
                                                                                   : CommandStatus::Done;
    });
}

std::unique_ptr<ScenarioCommand> MakeFrames(const ScenarioArgs& args, std::string& error) {
    int frames = 0;
    if (args.size() != 1 || !ScenarioCommands::ParseInt(args[0], 0, ScenarioCommands::kMaxFrames, frames))
        return Usage("frames N (a whole number from 0 to 216000)", error);
    return ScenarioCommands::MakeStep([frames](ScenarioFrame& frame) {
        // With `frames 3` this answers Running while frame.frame is 0, 1 or 2, and Done once it
        // reaches 3. With `frames 0` it never holds the script back.
        return frame.frame < frames ? CommandStatus::Running : CommandStatus::Done;
    });
}

std::unique_ptr<ScenarioCommand> MakeExpectLog(const ScenarioArgs& args, std::string& error) {
    // Empty text is refused because every log line contains the empty string, so the command would
    // match whatever line comes first.
    if (args.text.empty()) return Usage("expect-log TEXT", error);
    // Copied out because `args` is only a reference, while the lambda runs later, when the script
    // reaches this command.
    const std::string text = args.text;
    const int line = args.line;
    return Expectation(line, [text, line](HeadlessHost& host, std::string& why) {
        const auto& log = host.log();
        for (size_t i = host.expectationMark(); i < log.size(); ++i) {
            if (log[i].text.find(text) == std::string::npos) continue;
            host.MarkExpected(i);
            // Moved only on a match, so a failed search leaves the mark where it was. The script
            // line is stored with it for the failure message below.
            host.SetExpectationMark(i + 1, line);
            return true;
        }
        // An expectationLine() of 0 stands for no earlier match, since script lines count from 1,
        // and the message then says "the start".
        why = "no log line contains \"" + text + "\" since " +
              (host.expectationLine() ? "the expectation of line " + std::to_string(host.expectationLine())
                                      : std::string("the start"));
        return false;
    });
}

// allow-error TEXT: error lines containing TEXT, logged anywhere in the run, do not fail the script.
std::unique_ptr<ScenarioCommand> MakeAllowError(const ScenarioArgs& args, std::string& error) {
    if (args.text.empty()) return Usage("allow-error TEXT", error);
    const std::string text = args.text;
    // Goes through Expectation only to reach the current host. The check itself cannot fail, so
    // the command fails only when there is no host.
    return Expectation(args.line, [text](HeadlessHost& host, std::string&) {
        host.AllowError(text);
        return true;
    });
}

// app-focus true|false and app-pause true|false: the program losing the player's attention or going to
// the background, as the desktop and browser front ends report it.
std::unique_ptr<ScenarioCommand> MakeApplicationState(const ScenarioArgs& args, std::string& error, bool pause) {
    // Only the exact lower-case words pass; `True` or `1` gets the usage message.
    if (args.size() != 1 || (args[0] != "true" && args[0] != "false"))
        return Usage(pause ? "app-pause true|false" : "app-focus true|false", error);
    const bool value = args[0] == "true";
    // Uses MakeStep and not Expectation because the application state is set through static calls
    // and needs no host.
    return ScenarioCommands::MakeStep([value, pause](ScenarioFrame&) {
        if (pause) Application::SetPaused(value);
        else Application::SetFocused(value);
        return CommandStatus::Done;
    });
}

std::unique_ptr<ScenarioCommand> MakeExpectScene(const ScenarioArgs& args, std::string& error) {
    if (args.size() != 1) return Usage("expect-scene INDEX (or NAME)", error);
    const std::string wanted = args[0];
    int index = 0;
    // Decided once, at parse time. Text that reads as a whole number from 0 to 9999 is an index,
    // so a scene whose name is such a number cannot be asked for by name; anything else is
    // compared with the scene's name.
    const bool byIndex = ScenarioCommands::ParseInt(wanted, 0, 9999, index);
    return Expectation(args.line, [=](HeadlessHost&, std::string& why) {
        // Fetched when the step runs, so scene changes made by earlier commands count.
        const Scene* scene = SceneManager::GetActiveScene();
        if (!scene) {
            why = "no scene is active";
            return false;
        }
        if (byIndex ? scene->buildIndex() == index : scene->name() == wanted) return true;
        why = "the active scene is " + scene->name() + " (build index " +
              std::to_string(scene->buildIndex()) + ")";
        return false;
    });
}

// The number of words picks the form: two words compare a probe with a value through the host,
// three words compare a number with a bound here.
std::unique_ptr<ScenarioCommand> MakeExpect(const ScenarioArgs& args, std::string& error) {
    constexpr const char* kUsage = "expect NAME VALUE, expect NAME < NUMBER or expect NAME > NUMBER";
    if (args.size() == 2) {
        const std::string name = args[0], value = args[1];
        return Expectation(
            args.line, [=](HeadlessHost& host, std::string& why) { return host.Expect(name, value, &why); });
    }
    float bound = 0.f;
    // The order of these tests matters: args[1] and args[2] are read only once the size is known
    // to be 3.
    if (args.size() != 3 || (args[1] != "<" && args[1] != ">") || !ScenarioCommands::ParseFloat(args[2], bound))
        return Usage(kUsage, error);
    const std::string name = args[0];
    const bool less = args[1] == "<";
    // Kept as typed, so the failure message shows the bound as the script wrote it and not a
    // reformatted float.
    const std::string written = args[2];
    return Expectation(args.line, [=](HeadlessHost&, std::string& why) {
        const std::optional<ProbeValue> value = ReadProbe(name, why);
        if (!value) return false;
        // A probe may hold something other than a number, such as a scene name. It has to be ruled
        // out before number() is read for the comparison.
        if (value->kind() != ProbeValue::Kind::Number) {
            why = name + " is " + value->ToString() + ", not a number";
            return false;
        }
        // Both comparisons are strict: `expect frame > 10` fails at 10 and passes at 11.
        if (less ? value->number() < bound : value->number() > bound) return true;
        why = name + " is " + value->ToString() + ", expected " + (less ? "< " : "> ") + written;
        return false;
    });
}

std::unique_ptr<ScenarioCommand> MakePrint(const ScenarioArgs& args, std::string& error) {
    if (args.size() != 1) return Usage("print NAME", error);
    const std::string name = args[0];
    return ScenarioCommands::MakeStep([name](ScenarioFrame& frame) {
        // frame.error is handed to ReadProbe as its reason string, so a probe without a value
        // fails the script instead of printing nothing.
        const std::optional<ProbeValue> value = ReadProbe(name, frame.error);
        if (!value) return CommandStatus::Failed;
        Log::Info(name + " = " + value->ToString());
        return CommandStatus::Done;
    });
}

// Walks the world's objects in their stored order and returns the first match, passing over empty
// slots and objects being destroyed. The world keeps ownership, so use the pointer at once and do
// not store it. Null means no world or no such object.
GameObject* FindObjectNamed(std::string_view name) {
    if (!World::current) return nullptr;
    for (const auto& object : World::current->objects())
        if (object && !object->IsDestroying() && object->name() == name) return object.get();
    return nullptr;
}

}  // namespace

void RegisterHostCommands() {
    ScenarioCommands::Register("wait", "wait SECONDS", MakeWait);
    ScenarioCommands::Register("frames", "frames N", MakeFrames);
    ScenarioCommands::Register("expect-log", "expect-log TEXT", MakeExpectLog);
    ScenarioCommands::Register("allow-error", "allow-error TEXT", MakeAllowError);
    ScenarioCommands::Register("app-focus", "app-focus true|false",
                               [](const ScenarioArgs& args, std::string& error) {
                                   // The factories take two arguments, so this lambda supplies the
                                   // third: false for focus, and true in the app-pause
                                   // registration below.
                                   return MakeApplicationState(args, error, false);
                               });
    ScenarioCommands::Register("app-pause", "app-pause true|false",
                               [](const ScenarioArgs& args, std::string& error) {
                                   return MakeApplicationState(args, error, true);
                               });
    ScenarioCommands::Register("expect-scene", "expect-scene INDEX", MakeExpectScene);
    ScenarioCommands::Register("expect", "expect NAME VALUE", MakeExpect);
    ScenarioCommands::Register("print", "print NAME", MakePrint);
    RegisterGamepadCommands();

    // Input commands belong to the input and interface modules, which register them when they are built.
    const char* kNoInput = "the interface module (engine/ui) is not part of this build";
    ScenarioCommands::Reserve("tap", "tap X Y", kNoInput);
    ScenarioCommands::Reserve("joystick", "joystick X Y SECONDS", kNoInput);
    ScenarioCommands::Reserve("drag", "drag DX DY SECONDS", kNoInput);
    ScenarioCommands::Reserve("key", "key NAME [SECONDS]", kNoInput);
    ScenarioCommands::Reserve("click", "click UIKEY", kNoInput);
    ScenarioCommands::Reserve("press-key", "press-key UIKEY", kNoInput);

    // The game registers the same two names with the same meaning; either registration serves.
    Probes::Register("scene", []() -> std::optional<ProbeValue> {
        const Scene* scene = SceneManager::GetActiveScene();
        // No value, rather than a number such as 0, which expect-scene accepts as a real build
        // index.
        if (!scene) return std::nullopt;
        return ProbeValue(scene->buildIndex());
    });
    Probes::Register("sceneName", []() -> std::optional<ProbeValue> {
        const Scene* scene = SceneManager::GetActiveScene();
        if (!scene) return std::nullopt;
        return ProbeValue(scene->name());
    });
    // The probes are functions, so each read gives the value at that moment and not the one at
    // registration.
    Probes::Register("frame", [] { return ProbeValue(Time::frameCount); });
    // What the front end told the application about the platform and the player's attention.
    Probes::Register("systemLanguage", [] { return ProbeValue(Application::systemLanguage()); });
    Probes::Register("touchIsDefault", [] { return ProbeValue(Application::touchIsDefault()); });
    Probes::Register("appFocused", [] { return ProbeValue(Application::isFocused()); });
    Probes::Register("appPaused", [] { return ProbeValue(Application::isPaused()); });
    Probes::Register("time", [] { return ProbeValue(Time::time); });
    // active.<object name>: whether the first object of that name is active in the hierarchy.
    Probes::RegisterPrefix("active.", [](std::string_view name) -> std::optional<ProbeValue> {
        const GameObject* object = FindObjectNamed(name);
        // Keeps a missing object apart from an inactive one, which reads as false.
        if (!object) return std::nullopt;
        return ProbeValue(object->activeInHierarchy());
    });
    // x.<object name>, y.<...>, z.<...>: where the first object of that name is, in the world.
    for (int axis = 0; axis < 3; ++axis) {
        // Indexing the literal picks one letter: axis 0 gives "x.", 1 gives "y." and 2 gives "z.".
        const std::string prefix = std::string(1, "xyz"[axis]) + ".";
        // `axis` is captured by value because the probe is read long after the loop variable is
        // gone.
        Probes::RegisterPrefix(prefix, [axis](std::string_view name) -> std::optional<ProbeValue> {
            const GameObject* object = FindObjectNamed(name);
            if (!object) return std::nullopt;
            // The same 0 to 2 index picks the component, so the letters above must stay in the
            // order of the vector's components.
            return ProbeValue(object->transform().position()[axis]);
        });
    }
}

}  // namespace engine
