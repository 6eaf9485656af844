#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/TransformCurves.h"

namespace engine {

class LoadContext;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.f;  // bools and triggers: 0 or 1
};

// greater/less/equals/notEqual compare a float or int with the threshold; true/false test a bool;
// trigger passes when the trigger is set (and consumes it when the transition is taken).
enum class AnimatorConditionMode { Greater, Less, Equals, NotEqual, True, False, Trigger };

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::Greater;
    float threshold = 0.f;
};

// Taken when every condition holds and, with an exit time, once the state's normalised time has reached it
// (a transition with an exit time and no conditions moves on when the state has played that far).
struct AnimatorTransition {
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.2f;   // cross-fade seconds
    float exitTime = -1.f;   // normalised; negative for none
};

// A named call at a time of a state, in seconds from the state's start.
struct AnimatorEvent {
    float time = 0.f;
    std::string function;
};

struct AnimatorState {
    std::string name;
    float length = 1.f;  // seconds of one pass at speed 1
    bool loop = true;
    float speed = 1.f;
    int speedParameter = -1;  // a float parameter whose magnitude multiplies the speed, or -1
    std::vector<AnimatorEvent> events;  // sorted by time
    struct BoneCurves {
        int bone = -1;
        TransformCurves curves;
    };
    std::vector<BoneCurves> curves;
    std::vector<AnimatorTransition> transitions;
};

// One model's state machine, shared by every Animator that names it: its parameters, its states with
// lengths, loop flags, events and keyframed local transforms of named child bones, and the transitions
// between them. Loaded from content/animation/animators/<name>.json by the AnimationLibrary:
//
//   { "parameters": {"Speed": "float", "animation": {"type": "bool", "default": true}},
//     "defaultState": "idle",
//     "states": {
//       "idle": {"length": 2, "loop": true, "curves": {"Body/Head": {"euler": [[0, 0, 0, 0], [1, 5, 0, 0], [2, 0, 0, 0]]}},
//                "transitions": [{"to": "walk", "duration": 0.15, "conditions": [["Speed", "greater", 0.1]]}]},
//       "walk": {"length": 0.8, "speedParameter": "Speed",
//                "events": [{"time": 0.2, "function": "PlayStepSound"}, {"normalizedTime": 0.75, "function": "PlayStepSound"}]} },
//     "anyState": [{"to": "off", "conditions": [["animation", "false"]]}] }
//
// Bone paths are relative to the animator's object ("" is the object itself, "Body/Head" a grandchild).
class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  // never to the state already playing
    std::vector<std::string> bones;                     // paths of every animated transform
    std::vector<uint8_t> boneChannels;                  // TransformChannel bits any state drives, per bone
    int defaultState = -1;

    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;

    // Reads a definition, reporting problems through the context (which names the file and field);
    // nullptr when there were any.
    static std::shared_ptr<const AnimatorController> Read(std::string name, const nlohmann::json& json,
                                                          LoadContext& context);
};

}  // namespace engine
