// The scenario commands of a virtual game controller, and the probes of the pad and the UI focus:
//
//   pad-connect true|false            plugs the script's pad in or pulls it out
//   pad-stick left|right X Y SECONDS  holds a stick at X, Y (each in [-1, 1], +Y up) for SECONDS, then
//                                     lets it go back to rest
//   pad-button NAME [SECONDS]         presses a button (A, B, X, Y, Start, DpadUp...) for one frame, or
//                                     holds it for SECONDS
// pad-stick and pad-button plug the pad in first when none is connected, as a player picking one up.
// Probes: gamepads (how many are connected) and uiFocus (the UI key of the focused button, its
// object's name when it has no key, "none" without a focus).
#include <algorithm>
#include <string>

#include "app/host/GamepadControls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Probes.h"
#include "engine/core/ScenarioCommands.h"
#include "engine/input/Input.h"
#include "engine/ui/KeyedClickable.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFocus.h"

namespace engine {
namespace {

constexpr int kScriptPad = 1000;  // apart from any real pad's id

std::unique_ptr<ScenarioCommand> PadUsage(const char* usage, std::string& error) {
    error = std::string("usage: ") + usage;
    return nullptr;
}

void EnsurePad() {
    if (Input::gamepadCount() == 0) Input::FeedGamepadConnection(kScriptPad, true);
}

std::unique_ptr<ScenarioCommand> MakeConnect(const ScenarioArgs& args, std::string& error) {
    if (args.size() != 1 || (args[0] != "true" && args[0] != "false")) return PadUsage("pad-connect true|false", error);
    const bool connected = args[0] == "true";
    return ScenarioCommands::MakeStep([connected](ScenarioFrame& frame) {
        if (frame.frame == 0) {
            Input::FeedGamepadConnection(kScriptPad, connected);
            return CommandStatus::Running;  // the connection shows in the next frame
        }
        return CommandStatus::Done;
    });
}

std::unique_ptr<ScenarioCommand> MakeStick(const ScenarioArgs& args, std::string& error) {
    constexpr const char* kUsage = "pad-stick left|right X Y SECONDS (X and Y from -1 to 1)";
    float x = 0.f, y = 0.f, seconds = 0.f;
    if (args.size() != 4 || (args[0] != "left" && args[0] != "right") ||
        !ScenarioCommands::ParseFloat(args[1], -1.f, 1.f, x) || !ScenarioCommands::ParseFloat(args[2], -1.f, 1.f, y) ||
        !ScenarioCommands::ParseFloat(args[3], 0.f, ScenarioCommands::kMaxSeconds, seconds))
        return PadUsage(kUsage, error);
    const bool right = args[0] == "right";
    const GamepadAxis ax = right ? GamepadAxis::RightX : GamepadAxis::LeftX;
    const GamepadAxis ay = right ? GamepadAxis::RightY : GamepadAxis::LeftY;
    int held = 1;
    return ScenarioCommands::MakeStep([=](ScenarioFrame& frame) mutable {
        if (frame.frame == 0) {
            held = std::max(1, ScenarioCommands::FramesFor(seconds, frame.deltaTime));
            EnsurePad();
            Input::FeedGamepadAxis(ax, x);
            Input::FeedGamepadAxis(ay, y);
        } else if (frame.frame == held) {
            Input::FeedGamepadAxis(ax, 0.f);
            Input::FeedGamepadAxis(ay, 0.f);
        } else if (frame.frame > held) {
            return CommandStatus::Done;
        }
        return CommandStatus::Running;
    });
}

std::unique_ptr<ScenarioCommand> MakeButton(const ScenarioArgs& args, std::string& error) {
    if (args.size() < 1 || args.size() > 2) return PadUsage("pad-button NAME [SECONDS]", error);
    const std::optional<GamepadButton> button = ParseGamepadButton(args[0]);
    if (!button) {
        std::string names;
        for (int i = 0; i < kGamepadButtonCount; ++i)
            names += std::string(i ? ", " : "") + ToString(static_cast<GamepadButton>(i));
        error = "pad-button: unknown button '" + args[0] + "' (buttons: " + names + ")";
        return nullptr;
    }
    float seconds = 0.f;
    if (args.size() == 2 && !ScenarioCommands::ParseFloat(args[1], 0.f, ScenarioCommands::kMaxSeconds, seconds))
        return PadUsage("pad-button NAME [SECONDS] (SECONDS from 0 to 3600)", error);
    const GamepadButton which = *button;
    int held = 1;
    return ScenarioCommands::MakeStep([=](ScenarioFrame& frame) mutable {
        if (frame.frame == 0) {
            held = std::max(1, ScenarioCommands::FramesFor(seconds, frame.deltaTime));
            EnsurePad();
            Input::FeedGamepadButton(which, true);
        } else if (frame.frame == held) {
            Input::FeedGamepadButton(which, false);
        } else if (frame.frame > held) {
            return CommandStatus::Done;
        }
        return CommandStatus::Running;
    });
}

std::optional<ProbeValue> FocusName() {
    const UiFocus* focus = UiFocus::current();
    const Selectable* control = focus ? focus->focused() : nullptr;
    if (!control) return ProbeValue(std::string("none"));
    for (const auto& component : control->gameObject().components())
        if (const auto* keyed = dynamic_cast<const KeyedClickable*>(component.get()); keyed && !keyed->clickKey().empty())
            return ProbeValue(keyed->clickKey());
    return ProbeValue(control->gameObject().name());
}

}  // namespace

void RegisterGamepadCommands() {
    ScenarioCommands::Register("pad-connect", "pad-connect true|false", MakeConnect);
    ScenarioCommands::Register("pad-stick", "pad-stick left|right X Y SECONDS", MakeStick);
    ScenarioCommands::Register("pad-button", "pad-button NAME [SECONDS]", MakeButton);
    Probes::Register("gamepads", [] { return ProbeValue(Input::gamepadCount()); });
    Probes::Register("uiFocus", FocusName);
}

}  // namespace engine
