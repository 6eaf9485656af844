/*
 * Turns an animator's JSON definition into an AnimatorController whose names are resolved to
 * indices, so a transition holds a state number and a condition a parameter number.
 * AnimatorController::Read makes the controller and a ControllerReader fills it in an order that
 * matters: parameters, state names, state bodies, the default state, then the any-state
 * transitions, since later steps look up what earlier ones added. Problems go to the shared
 * LoadContext and reading carries on, so one load can list several of them. The partly filled
 * controller is dropped at the end if the error count rose.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/animation/ContentReading.h"
#include "engine/serialize/FieldCodec.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using namespace content_reading;

struct NamedMode {
    const char* name;
    AnimatorConditionMode mode;
};
// The mode words a condition may use. The unknown-mode message in ReadConditions repeats this list
// by hand, so a new entry has to be added there too, and given a place in ModeFitsType and
// NeedsThreshold, where a mode not named counts as a numeric comparison.
constexpr NamedMode kModes[] = {{"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
                                {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual},
                                {"true", AnimatorConditionMode::True},       {"false", AnimatorConditionMode::False},
                                {"trigger", AnimatorConditionMode::Trigger}};

// The four comparisons fall to the default case and accept both float and int. A trigger parameter
// fits the trigger mode alone, so testing one with "true" is refused.
bool ModeFitsType(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::True:
        case AnimatorConditionMode::False: return type == AnimatorParameterType::Bool;
        case AnimatorConditionMode::Trigger: return type == AnimatorParameterType::Trigger;
        default: return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    }
}

// ReadConditions matches this answer against the number of entries in the condition.
bool NeedsThreshold(AnimatorConditionMode mode) {
    return mode != AnimatorConditionMode::True && mode != AnimatorConditionMode::False &&
           mode != AnimatorConditionMode::Trigger;
}

// Keeps references to the controller and the context, so both must outlive it;
// AnimatorController::Read uses it as a temporary for a single call. A bad entry is reported and
// then skipped, or replaced by a usable value, so that the rest can still be checked.
class ControllerReader {
public:
    ControllerReader(AnimatorController& out, LoadContext& context) : out_(out), context_(context) {}

    void Read(const Json& json) {
        if (!json.is_object()) return ReportExpected(context_, "an animator definition object", json);
        CheckKeys(json, {"notes", "parameters", "defaultState", "states", "anyState"}, context_);
        // Parameters come before states because speedParameter and conditions look them up by
        // name, and one not yet in the list would be reported as unknown.
        if (json.contains("parameters")) {
            FieldScope scope(context_, "parameters");
            ReadParameters(json["parameters"]);
        }
        const Json* states = json.contains("states") ? &json["states"] : nullptr;
        // Without a state there is nothing for defaultState or anyState to name, so reading stops
        // here after one error.
        if (!states || !states->is_object() || states->empty()) {
            FieldScope scope(context_, "states");
            context_.Error("an animator needs \"states\": {\"name\": {...}, ...}");
            return;
        }
        // Names first: transitions may point at states read later.
        for (const auto& [name, value] : states->items()) {
            out_.states.emplace_back();
            out_.states.back().name = name;
        }
        // The list no longer grows from here on, so `state` stays valid while its body is read.
        // The lookup by name needs an existing key, as the Json is const, and has one because the
        // names were copied from this same object.
        for (auto& state : out_.states) {
            FieldScope scope(context_, "states." + state.name);
            ReadState(state, (*states)[state.name]);
        }
        std::string defaultState;
        // An unknown name gives -1, which is also the field's initial value, so a missing and a
        // misspelt default both leave it negative and both report an error.
        if (ReadRequired(defaultState, json, "defaultState", context_)) {
            out_.defaultState = out_.FindState(defaultState);
            if (out_.defaultState < 0) {
                FieldScope scope(context_, "defaultState");
                context_.Error("no state named '" + defaultState + "'");
            }
        }
        if (json.contains("anyState")) {
            FieldScope scope(context_, "anyState");
            ReadTransitions(out_.anyStateTransitions, json["anyState"]);
        }
    }

private:
    // Accepts the short form "Speed": "float" and the long form with "type" and an optional
    // "default". The order in the list becomes the index that conditions and speedParameter store.
    void ReadParameters(const Json& json) {
        if (!json.is_object()) return ReportExpected(context_, "{\"name\": \"float\" | {\"type\": ..., \"default\": ...}}", json);
        for (const auto& [name, value] : json.items()) {
            FieldScope scope(context_, name);
            AnimatorParameter parameter{name};
            // For the short form, and for an object lacking "type", this refers to the value
            // itself, so the error below can show what was found instead of a type.
            const Json& typeJson = value.is_object() && value.contains("type") ? value["type"] : value;
            if (value.is_object()) CheckKeys(value, {"type", "default"}, context_);
            const std::string type = typeJson.is_string() ? typeJson.get<std::string>() : "";
            if (type == "float") parameter.type = AnimatorParameterType::Float;
            else if (type == "int") parameter.type = AnimatorParameterType::Int;
            else if (type == "bool") parameter.type = AnimatorParameterType::Bool;
            else if (type == "trigger") parameter.type = AnimatorParameterType::Trigger;
            else {
                ReportExpected(context_, "a parameter type \"float\", \"int\", \"bool\" or \"trigger\"", typeJson);
                // The parameter is left out, so a condition naming it reports an unknown parameter
                // as well.
                continue;
            }
            // Defaults are stored as floats whatever the type: true becomes 1 and false 0. A
            // trigger matches neither branch, so giving one a default is an error.
            if (value.is_object() && value.contains("default")) {
                FieldScope at(context_, "default");
                const Json& initial = value["default"];
                if (parameter.type == AnimatorParameterType::Bool && initial.is_boolean())
                    parameter.defaultValue = initial.get<bool>() ? 1.f : 0.f;
                else if ((parameter.type == AnimatorParameterType::Float || parameter.type == AnimatorParameterType::Int) &&
                         initial.is_number())
                    parameter.defaultValue = initial.get<float>();
                else
                    ReportExpected(context_, "a default of the parameter's type", initial);
            }
            out_.parameters.push_back(parameter);
        }
    }

    // The order of the fields matters: curves come first because they supply the length when none
    // is given, and the length comes before the events, which are scaled by it and checked against
    // it.
    void ReadState(AnimatorState& state, const Json& json) {
        if (!json.is_object()) return ReportExpected(context_, "a state object", json);
        CheckKeys(json, {"length", "loop", "speed", "speedParameter", "events", "curves", "transitions"}, context_);
        if (json.contains("curves")) {
            FieldScope scope(context_, "curves");
            ReadCurves(state, json["curves"]);
        }
        float curvesLength = 0.f;
        for (const auto& bone : state.curves) curvesLength = std::max(curvesLength, bone.curves.length());
        // A missing length becomes that of the longest curve set, so curves of 1.2 and 2 seconds
        // give 2. A state with no curves, or with curves of zero length, gets 1 second.
        if (!ReadOptional(state.length, json, "length", context_)) state.length = curvesLength > 0.f ? curvesLength : 1.f;
        if (state.length <= 0.f) {
            FieldScope scope(context_, "length");
            context_.Error("a state's length is more than 0 seconds");
            // A positive length lets the events below be checked against something usable. The
            // error already recorded still makes the whole load fail.
            state.length = 1.f;
        }
        ReadOptional(state.loop, json, "loop", context_);
        ReadOptional(state.speed, json, "speed", context_);
        std::string speedParameter;
        if (ReadOptional(speedParameter, json, "speedParameter", context_)) {
            FieldScope scope(context_, "speedParameter");
            state.speedParameter = out_.FindParameter(speedParameter);
            // The test for a negative index has to come first, since the others use it to index
            // the parameter list.
            if (state.speedParameter < 0 ||
                out_.parameters[state.speedParameter].type == AnimatorParameterType::Bool ||
                out_.parameters[state.speedParameter].type == AnimatorParameterType::Trigger)
                context_.Error("no float or int parameter named '" + speedParameter + "'");
        }
        if (json.contains("events")) {
            FieldScope scope(context_, "events");
            ReadEvents(state, json["events"]);
        }
        if (json.contains("transitions")) {
            FieldScope scope(context_, "transitions");
            ReadTransitions(state.transitions, json["transitions"]);
        }
    }

    // Each path is a JSON key, so a state has at most one entry per bone. The empty path, which
    // means the animator's own object, is shown as a pair of quotes in error messages to keep it
    // visible.
    void ReadCurves(AnimatorState& state, const Json& json) {
        if (!json.is_object()) return ReportExpected(context_, "{\"bone/path\": {\"position\": [...], ...}}", json);
        for (const auto& [path, value] : json.items()) {
            FieldScope scope(context_, path.empty() ? std::string("\"\"") : path);
            AnimatorState::BoneCurves bone;
            bone.bone = BoneIndex(path);
            TransformCurves::Read(bone.curves, value, context_);
            // Collects the channels driven by the states read so far: if one state moves a bone
            // and another turns it, the bone ends with both bits set.
            out_.boneChannels[bone.bone] |= bone.curves.channels;
            state.curves.push_back(std::move(bone));
        }
    }

    // Returns the path's index, adding it on first use, so states that animate the same bone share
    // one number. `bones` and `boneChannels` must grow together, as one index serves both; the new
    // entry starts with no channels.
    int BoneIndex(const std::string& path) {
        const auto found = std::find(out_.bones.begin(), out_.bones.end(), path);
        if (found != out_.bones.end()) return static_cast<int>(found - out_.bones.begin());
        out_.bones.push_back(path);
        out_.boneChannels.push_back(0);
        return static_cast<int>(out_.bones.size()) - 1;
    }

    void ReadEvents(AnimatorState& state, const Json& json) {
        if (!json.is_array()) return ReportExpected(context_, "a list of events {\"time\": s, \"function\": name}", json);
        for (size_t i = 0; i < json.size(); ++i) {
            FieldScope scope(context_, "[" + std::to_string(i) + "]");
            const Json& entry = json[i];
            if (!entry.is_object()) {
                ReportExpected(context_, "an event {\"time\": s, \"function\": name}", entry);
                continue;
            }
            CheckKeys(entry, {"time", "normalizedTime", "function"}, context_);
            AnimatorEvent event;
            float normalized = 0.f;
            const bool absolute = ReadOptional(event.time, entry, "time", context_);
            const bool relative = ReadOptional(normalized, entry, "normalizedTime", context_);
            // Equal means that both were read or neither was. A value of the wrong type counts as
            // not read, so it gets this error besides its own.
            if (absolute == relative) {
                context_.Error("an event has either \"time\" (seconds) or \"normalizedTime\"");
                continue;
            }
            // Events are kept in seconds: normalizedTime 0.75 in a state of 0.8 seconds becomes
            // 0.6.
            if (relative) event.time = normalized * state.length;
            // The small margin accepts an event at the very end whose time was rounded slightly
            // past the length.
            if (event.time < 0.f || event.time > state.length + 1e-5f) {
                context_.Error("the event's time is outside the state's length");
                continue;
            }
            if (ReadRequired(event.function, entry, "function", context_) && !event.function.empty())
                state.events.push_back(event);
            else if (event.function.empty())
                context_.Error("an event names a function");
        }
        // Sorted because AnimatorState promises events in time order; the stable sort keeps events
        // with equal times in the order of the file.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
    }

    // Serves both a state's own transitions and the any-state list, and keeps the order of the
    // file. Targets are looked up by name, so the names of all states must already be in the
    // controller.
    void ReadTransitions(std::vector<AnimatorTransition>& out, const Json& json) {
        if (!json.is_array()) return ReportExpected(context_, "a list of transitions {\"to\": state, ...}", json);
        for (size_t i = 0; i < json.size(); ++i) {
            FieldScope scope(context_, "[" + std::to_string(i) + "]");
            const Json& entry = json[i];
            if (!entry.is_object()) {
                ReportExpected(context_, "a transition {\"to\": state, \"conditions\": [...]}", entry);
                continue;
            }
            CheckKeys(entry, {"to", "duration", "exitTime", "conditions"}, context_);
            AnimatorTransition transition;
            std::string to;
            if (ReadRequired(to, entry, "to", context_)) {
                transition.to = out_.FindState(to);
                if (transition.to < 0) {
                    FieldScope at(context_, "to");
                    context_.Error("no state named '" + to + "'");
                }
            }
            ReadOptional(transition.duration, entry, "duration", context_);
            ReadOptional(transition.exitTime, entry, "exitTime", context_);
            if (entry.contains("conditions")) {
                FieldScope at(context_, "conditions");
                ReadConditions(transition.conditions, entry["conditions"]);
            }
            // With neither, the transition would have nothing to wait for. Conditions refused
            // above are not in the list, so a transition whose conditions were all bad is reported
            // here too.
            if (transition.conditions.empty() && transition.exitTime < 0.f)
                context_.Error("a transition needs conditions or an exit time");
            // A transition without a known target is dropped, so the index stored in the list is a
            // real state.
            if (transition.to >= 0) out.push_back(std::move(transition));
        }
    }

    // Each condition passes a chain of checks: its form, the parameter, the mode, whether the two
    // fit, and the threshold. The first failure reports one error and skips to the next condition.
    void ReadConditions(std::vector<AnimatorCondition>& out, const Json& json) {
        if (!json.is_array()) return ReportExpected(context_, "a list of conditions [parameter, mode, threshold]", json);
        for (size_t i = 0; i < json.size(); ++i) {
            FieldScope scope(context_, "[" + std::to_string(i) + "]");
            const Json& entry = json[i];
            if (!entry.is_array() || entry.size() < 2 || entry.size() > 3 || !entry[0].is_string() || !entry[1].is_string()) {
                ReportExpected(context_, "a condition [\"parameter\", \"mode\"(, threshold)]", entry);
                continue;
            }
            AnimatorCondition condition;
            const std::string parameter = entry[0].get<std::string>();
            const std::string mode = entry[1].get<std::string>();
            condition.parameter = out_.FindParameter(parameter);
            if (condition.parameter < 0) {
                context_.Error("no parameter named '" + parameter + "'");
                continue;
            }
            const auto* named = std::find_if(std::begin(kModes), std::end(kModes),
                                             [&](const NamedMode& m) { return mode == m.name; });
            if (named == std::end(kModes)) {
                context_.Error("unknown condition mode '" + mode +
                               "' (greater, less, equals, notEqual, true, false, trigger)");
                continue;
            }
            condition.mode = named->mode;
            if (!ModeFitsType(condition.mode, out_.parameters[condition.parameter].type)) {
                context_.Error("mode '" + mode + "' does not fit parameter '" + parameter + "'");
                continue;
            }
            // A comparison must have three entries and the other modes two: ["Speed", "greater",
            // 0.1] and ["animation", "false"] pass, while ["Speed", "greater"] is refused rather
            // than compared with 0.
            if (NeedsThreshold(condition.mode) != (entry.size() == 3)) {
                context_.Error(NeedsThreshold(condition.mode) ? "this condition needs a threshold"
                                                              : "this condition takes no threshold");
                continue;
            }
            if (entry.size() == 3) {
                double threshold = 0;
                if (!ReadNumber(threshold, entry[2], context_)) continue;
                condition.threshold = static_cast<float>(threshold);
            }
            out.push_back(condition);
        }
    }

    AnimatorController& out_;
    LoadContext& context_;
};

}  // namespace

// Returns the position in `states`, or -1 for an unknown name. It scans the list and compares
// strings, so the cost grows with the number of states.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Read(std::string name, const Json& json,
                                                                   LoadContext& context) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::move(name);
    // The context may already hold errors from earlier reading, so the change in the count
    // decides: 2 before and 2 after returns the controller, 2 before and 3 after returns nullptr.
    const size_t before = context.errors().size();
    ControllerReader(*controller, context).Read(json);
    if (context.errors().size() != before) return nullptr;
    return controller;
}

}  // namespace engine
