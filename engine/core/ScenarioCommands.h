#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The words of one script line after the command name. `args` are the whitespace-separated words
// ("quoted words" stay one word, without the quotes); `text` is the rest of the line as written,
// trimmed, with one pair of enclosing quotes removed (what expect-log matches).
struct ScenarioArgs {
    std::vector<std::string> args;
    std::string text;
    int line = 0;

    size_t size() const { return args.size(); }
    const std::string& operator[](size_t i) const { return args[i]; }
};

enum class CommandStatus { Running, Done, Failed };

// What a running command sees before each frame.
struct ScenarioFrame {
    float deltaTime = 1.f / 60.f;  // the host's fixed step
    int frame = 0;                 // frames this command has already let pass (0 on the first Tick)
    std::string error;             // set with CommandStatus::Failed
};

// One running command of a script. The host calls Tick before every frame: Running lets one frame pass
// (the host steps the world, then ticks again), Done ends the command without using a frame, Failed
// stops the script with frame.error. So `wait 1` at 60 fps returns Running 60 times, `key Escape` may
// press on its first Tick, release on its second and be done on its third.
class ScenarioCommand {
public:
    virtual ~ScenarioCommand() = default;
    virtual CommandStatus Tick(ScenarioFrame& frame) = 0;
};

// The commands scripts may use, by name. The headless host registers wait, frames, expect-log,
// expect-scene, expect and print; the input module registers tap, joystick, drag, key and click.
// A name may be reserved with a message ("the input module is not built yet") until its owner registers.
class ScenarioCommands {
public:
    // Builds a command from its line; returns nullptr with `error` set when the arguments are wrong.
    using Factory = std::function<std::unique_ptr<ScenarioCommand>(const ScenarioArgs& args, std::string& error)>;
    using Step = std::function<CommandStatus(ScenarioFrame& frame)>;
    using Instant = std::function<bool(const ScenarioArgs& args, std::string& error)>;

    struct Entry {
        std::string name;
        std::string usage;        // "joystick X Y SECONDS"
        Factory factory;          // empty for a reserved name
        std::string unavailable;  // why a reserved name cannot run
    };

    // Registering a name again replaces it (and lifts a reservation).
    static void Register(std::string name, std::string usage, Factory factory);
    // A command that runs completely when reached and uses no frame; false fails the script with error.
    static void RegisterInstant(std::string name, std::string usage, Instant run);
    // Keeps a name known without an implementation; does nothing when the name is registered.
    static void Reserve(std::string name, std::string usage, std::string unavailableMessage);
    static void Unregister(std::string_view name);

    static const Entry* Find(std::string_view name);
    static std::vector<std::string> Names();  // sorted
    static void Clear();                      // tests

    // A command from a per-frame function, for factories: return MakeStep([=](ScenarioFrame& f) {...});
    static std::unique_ptr<ScenarioCommand> MakeStep(Step step);

    // Helpers for factories. Numbers are written as plain decimals ("2", "-0.25", "10.5"): no
    // exponent, no hexadecimal, no "inf" or "nan", so a typo cannot become a huge or odd value.
    static bool ParseFloat(const std::string& text, float& out);
    static bool ParseInt(const std::string& text, int& out);
    // The same within [min, max]; false for anything else.
    static bool ParseFloat(const std::string& text, float min, float max, float& out);
    static bool ParseInt(const std::string& text, int min, int max, int& out);
    // Frames that cover `seconds` at `deltaTime` (0 for 0 s; rounds to the nearest whole frame).
    static int FramesFor(float seconds, float deltaTime);

    // The bounds every script and host option keeps to: a command or a run lasts at most an hour of
    // game time, and a frame step is at least a millisecond, so no script can ask for billions of
    // frames or points.
    static constexpr float kMaxSeconds = 3600.f;
    static constexpr int kMaxFrames = 216000;  // an hour at 60 frames a second
    static constexpr float kMinDeltaTime = 0.001f;

    // Splits words at spaces and tabs; a "quoted phrase" is one word, without its quotes. False with
    // `error` for a quote that is not closed. Script lines and the "# args:" header both use it.
    static bool SplitWords(std::string_view text, std::vector<std::string>& words, std::string& error);
    // Splits one script line into command name and arguments; false with `error` for an open quote.
    static bool SplitLine(std::string_view line, std::string& name, ScenarioArgs& args, std::string& error);
};

}  // namespace engine
