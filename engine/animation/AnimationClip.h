#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/TransformCurves.h"

namespace engine {

class LoadContext;

// What a legacy clip does at its end: stop there (Once), start again (Loop), or hold the last frame and
// keep playing (ClampForever).
enum class AnimationWrapMode { Once, Loop, ClampForever };

// A legacy animation clip: keyframed local transforms of the object that plays it ("") and of its
// children by path, with a length in seconds. Camera moves of animated passages are clips like this.
// In scene data a clip is written inline, or by name for content/animation/clips/<name>.json:
//   {"name": "rope_down", "length": 2.5, "wrapMode": "Once",
//    "curves": {"": {"keys": [{"t": 0, "position": [0, 0, 0]}, {"t": 2.5, "position": [0, -3, 0.4]}]}}}
//   "rope_down"
class AnimationClip {
public:
    struct Binding {
        std::string path;  // "" for the playing object itself
        TransformCurves curves;
    };

    std::string name;
    float length = 0.f;  // seconds; the last key's time unless given
    AnimationWrapMode wrapMode = AnimationWrapMode::Once;
    std::vector<Binding> curves;
    std::string contentName;  // set when the clip came from content/animation/clips, for writing it back

    // Reads an inline clip object; `fileName` gives the name when the object has none.
    static void Read(AnimationClip& out, const nlohmann::json& json, LoadContext& context,
                     const std::string& fileName = {});
    // The scene-data form: a clip object, or the name of a content clip.
    static void ReadField(AnimationClip& out, const nlohmann::json& json, LoadContext& context);
    static nlohmann::json Write(const AnimationClip& clip);
};

}  // namespace engine
